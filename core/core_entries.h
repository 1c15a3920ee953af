// The host interface of the editing core: three entries that run in the entry frame,
// and two console services for the host.
#pragma once
#include <cstdint>

#include "core/control_block.h"

namespace core {

// Each entry copies the ControlBlock into the WorkArea, turns its text offsets into
// positions, runs, and copies the record back. hostContext is handed to the callbacks.
int16_t CoreInit(ControlBlock& control, void* hostContext = nullptr);
int16_t CoreReset(ControlBlock& control, void* hostContext = nullptr);
int16_t CoreEdit(ControlBlock& control, void* hostContext = nullptr);

// Writes a NUL-terminated text at a 0-based screen position; FFh n switches to colour n.
void WriteAt(uint8_t column, uint8_t row, const char* text);
// The drive-and-directory qualified form of source; false when the name ended early.
bool QualifyFileName(char* destination, const char* source);

}  // namespace core
