// The shared key file "KESTREL.KEY": two lines per issued matrix, the user's callsign
// and the matrix, each ended by CR LF. Other programs read it, so its bytes are fixed.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "keytool/matrix.h"
#include "platform/pc/dos.h"

namespace keytool {

constexpr char kKeyFileName[] = "KESTREL.KEY";
// Only so many characters of a line are compared with a callsign.
constexpr std::size_t kComparedLength = 6;
// A closing 1Ah is looked for among this many last bytes, and cut with what follows.
constexpr uint32_t kEndMarkWindow = 128;

// One entry: the callsign, CR LF, the 100 matrix characters, CR LF.
std::string KeyEntry(std::string_view userCallsign, const Matrix& matrix);

// Looks for a callsign line by line in text that comes in pieces, keeping no more of it
// than a line's first 6 characters, so the file's size does not matter. CR and LF both
// end a line; the empty lines between them match nothing.
class CallsignSearch {
 public:
  explicit CallsignSearch(std::string_view callsign) : callsign_(callsign) {}
  void Feed(std::string_view piece);
  // Ends the last line: whether some line, kept to its first 6 characters and
  // upper-cased, is the callsign.
  bool Found();

 private:
  void EndLine();
  std::string callsign_;
  std::string head_;  // the current line's first characters
  bool found_ = false;
};

// Whether some line of the text is the callsign. Matrix lines count too, so a callsign
// of more than 6 characters is never found.
bool KeyTextHas(std::string_view text, std::string_view callsign);
// The same for an open key file, read from its start; nothing when reading fails.
std::optional<bool> KeyFileHas(pc::Dos& dos, uint16_t handle, std::string_view callsign);
// The same for the key file by name, opened for reading only; no key file holds no
// callsign.
std::optional<bool> KeyFileHas(pc::Dos& dos, std::string_view callsign);

// Where an entry goes in an open key file: at the first 1Ah among its last 128 bytes,
// else at its end.
struct AppendPoint {
  std::string cut;    // the file's bytes from there on, which the entry replaces
  bool lineEndFirst;  // the kept text is not empty and does not end in CR LF
};
// Finds the point and moves the file's position there; nothing when the file failed.
std::optional<AppendPoint> FindAppendPoint(pc::Dos& dos, uint16_t handle);

}  // namespace keytool
