// The command loop that CoreEdit runs: it keeps the screen up to date, reads commands
// and runs the slots' routines, and tells the user what the text layer reports.
#pragma once
#include <cstdint>

#include "core/command_table.h"  // Done
#include "core/key_reading.h"
#include "core/leave_core.h"
#include "core/mode_flags.h"

namespace core {

int16_t CommandLoop();
// The loop's entry steps: the line end behind the text, the window, the cursor placed.
void EnterEdit();

void ResetPositions();
void InitEditorState();

}  // namespace core
