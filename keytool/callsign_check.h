// Which texts KSKEY takes as a user's callsign.
#pragma once
#include <string_view>

namespace keytool {

// False for a text that begins with "-" (a mistyped option) or holds a control
// character (a CR or LF would split the key-file entry in two).
bool CanBeCallsign(std::string_view text);

}  // namespace keytool
