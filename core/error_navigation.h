// The host's list of error positions: walking it with its messages, and keeping its
// offsets in step with the text.
#pragma once
#include <cstdint>

#include "core/command_table.h"  // the family's command routines
#include "core/work_area.h"

namespace core {

// Follows an insertion (n > 0) or deletion (n < 0) of |n| bytes at p.
void AdjustErrorList(Position p, int n);

}  // namespace core
