// The three files a matrix goes to, open together: the key file (appended to), and
// the operator's matrix file and card file (written anew).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/pc/dos.h"

namespace keytool {

// Whether the hand-out files named after this callsign stay in the current directory:
// no \, / or : in it, and no leading dot.
bool NamesLocalFiles(std::string_view operatorCallsign);

// The bytes each file is to get, in the order they are written.
struct OutputBytes {
  std::string keyEntry, matrixFile, cardFile;
};

class Outputs {
 public:
  Outputs(pc::Dos& dos, std::string_view operatorCallsign);
  // Closes what is still open after a failure; its own failures no longer matter.
  ~Outputs();
  Outputs(const Outputs&) = delete;
  Outputs& operator=(const Outputs&) = delete;

  // The key file, then the matrix file, then the card file, changing none of them: an
  // existing file is opened as it is, a missing one created, readable by its owner only,
  // and removed again when a later open fails. The name of the file that failed, when
  // one did.
  std::optional<std::string> OpenOutputs();
  // File by file, the key file first, so no card is ever ahead of the key file: cuts the
  // key file at its closing 1Ah or a hand-out file to nothing, then writes its bytes at
  // once. The name of the file that failed, when one did; the files after it stay as
  // they were.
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
  void Abandon();  // closes every file and removes the ones this run created

  pc::Dos& dos_;
  std::array<File, 3> files_;  // key file, matrix file, card file
};

}  // namespace keytool
