// Editing commands: typing, breaking and joining lines, deleting, the tab key, the mode
// switches and the line undo.
#pragma once
#include <cstdint>

namespace core {

void InsertChar(uint8_t b);

}  // namespace core
