// The shared key file "KESTREL.KEY": two lines per issued matrix, the user's callsign
// and the matrix, each ended by CR LF. Other programs read it, so its bytes are fixed.
#pragma once
#include <cstdint>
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

// Whether some line of the text, kept to its first 6 characters and upper-cased, is the
// callsign. Matrix lines count too, so a callsign of more than 6 characters is never found.
bool KeyTextHas(std::string_view text, std::string_view callsign);
// The same for the key file; no key file holds no callsign.
bool KeyFileHas(pc::Dos& dos, std::string_view callsign);

// Moves an open key file's position to where the next entry goes: its end, or the first
// 1Ah among its last 128 bytes, where the file is cut. False when the file failed.
bool PositionForAppend(pc::Dos& dos, uint16_t handle);

}  // namespace keytool
