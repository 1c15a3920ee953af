// The whole text as a save writes it, taken at any moment: the cursor's line as the
// LineBuffer holds it, also when that line is not stored yet.
#pragma once
#include <string>

#include "core/control_block.h"

namespace core {

// host is the host's record; while an entry runs, the live state is taken instead.
std::string SnapshotText(const ControlBlock& host);
// Whether the text holds changes no save has written yet.
bool TextChanged(const ControlBlock& host);

}  // namespace core
