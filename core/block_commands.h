// Blocks and markers: the two block marks set, shown and hidden, the four place markers,
// and the block copied, moved and deleted.
#pragma once

#include "core/command_table.h"  // the family's command routines

namespace core {

// Stores the line with blanks up to the cursor, so that a cursor beyond the end of the
// content has a text position of its own.
void StoreLineToCursor();

}  // namespace core
