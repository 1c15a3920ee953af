// Cursor movement: the commands that move through the text without changing it, and
// the conversions between a text position and the cursor.
#pragma once
#include <cstdint>

#include "core/command_table.h"  // the family's command routines
#include "core/work_area.h"

namespace core {

// Makes the line at p current as a one-line step (the window scrolls by one line when
// p lies just below it) and loads it; the column stays.
void MoveToLine(Position p);
// Stores the current line, then makes the line at p current and loads it.
void EnterLine(Position p);

// Puts the cursor on the byte at p (at the final CR when p lies beyond it).
void GotoPosition(Position p);
// GotoPosition for a p below the cursor's line, whose row the text before it still gives:
// the rows are counted from the cursor's.
void GotoPositionBelow(Position p);
// Puts the cursor on the byte k bytes into the loaded line, or at its edge.
void GotoLineByte(int k);
// The cursor's text position, held to the end of the line's content.
Position CursorPosition();
bool IsDelimiter(Column column);

}  // namespace core
