// Bytes for the terminal, written whole: the one way the terminal backend writes to it.
#pragma once
#include <string_view>

namespace pc {

// Writes all of bytes to standard output, going on after a signal; a terminal that is
// gone takes the rest of them nowhere, which the input notices. Safe in a signal
// handler.
void sendToTerminal(std::string_view bytes);

}  // namespace pc
