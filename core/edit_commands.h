// Editing commands: typing, breaking and joining lines, deleting, the tab key, the mode
// switches and the line undo.
#pragma once
#include <cstdint>
#include <string_view>

#include "core/command_table.h"  // the family's command routines

namespace core {

void InsertChar(uint8_t b);
// Puts a pasted text in at the cursor as it stands, in either mode and without
// indentation, and leaves the cursor behind it; a text that does not fit changes nothing.
void PasteText(std::string_view text);

}  // namespace core
