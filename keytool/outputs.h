// The three files a matrix goes to, open together: the key file (appended to), and
// the operator's matrix file and card file (written anew). Operators share their
// directory, so none of them is opened through a symbolic link.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "keytool/key_file.h"
#include "platform/pc/dos.h"

namespace keytool {

// Whether the hand-out files named after this callsign stay in the current directory
// under a name DOS could hold: no blank, control character or "*+,/:;<=>?[]|\ in
// it, and no leading dot.
bool NamesLocalFiles(std::string_view operatorCallsign);

// The bytes each file is to get, in the order they are written.
struct OutputBytes {
  std::string keyEntry, matrixFile, cardFile;
};

class Outputs {
 public:
  Outputs(pc::Dos& dos, std::string_view operatorCallsign);
  // After a run that stopped before CloseOutputs, removes the files it created and closes
  // the rest; its own failures no longer matter.
  ~Outputs();
  Outputs(const Outputs&) = delete;
  Outputs& operator=(const Outputs&) = delete;

  // Opens the key file, creating it readable by its owner only when missing, and waits
  // until this run alone holds it, which lasts until CloseOutputs: the duplicate check,
  // the entry, the matrix and the card then come from one run. False when the key file
  // cannot be opened for writing.
  bool LockKeyFile();
  // Whether the locked key file holds the callsign; else the key file read as it is.
  // Nothing when reading failed.
  std::optional<bool> KeyFileHas(std::string_view callsign);

  // Then the matrix file and the card file, changing none of them: an existing one must
  // be this user's and nobody else's to read or write (it is to hold a secret), a missing
  // one is created, readable by its owner only; each created file is removed again when
  // a later open fails. The name of the file that failed, when one did.
  std::optional<std::string> OpenOutputs();
  // File by file, the key file first, so no card is ever ahead of the key file: the entry
  // goes in at the key file's closing 1Ah or end (after a CR LF when the text there
  // lacks one), a hand-out file is cut to nothing and written. When a write fails, the
  // key file is put back as it was and the hand-out files are left empty (those created
  // by this run removed); the name of the file that failed.
  std::optional<std::string> WriteMatrix(const OutputBytes& bytes);
  // In the order opened; the name of the first file whose close failed, when one did.
  std::optional<std::string> CloseOutputs();

 private:
  struct File {
    explicit File(std::string fileName) : name(std::move(fileName)) {}
    std::string name;
    std::optional<uint16_t> handle;
    bool created = false;  // by this run, so it may go again
  };
  bool OpenHandOut(File& file);
  // Puts the key file's bytes back from the append point on.
  void RestoreKeyFile(uint16_t written);
  void Abandon();  // removes the files this run created, while the key file is held, and closes all

  pc::Dos& dos_;
  std::array<File, 3> files_;  // key file, matrix file, card file
  std::optional<AppendPoint> appendPoint_;
};

}  // namespace keytool
