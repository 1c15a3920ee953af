// Editing commands: typing, breaking and joining lines, deleting, the tab key, the mode
// switches and the line undo.
#pragma once
#include <cstdint>

#include "core/command_table.h"  // the family's command routines

namespace core {

void InsertChar(uint8_t b);

}  // namespace core
