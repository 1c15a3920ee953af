// The edit window: rows composed off-screen and copied into screen memory, pending rows
// redrawn while no key waits, the view kept on the cursor, the block highlighted, and
// the status line.
#pragma once
#include <cstdint>

#include "core/work_area.h"

namespace core {

void SetEditWindow();
void PlaceCursor(uint8_t row, uint8_t column);  // window-relative; records DrawRow
void PlaceTextCursor();

void UpdateScreen();  // draws pending rows until a key waits
void FinishScreen();  // draws all pending rows
// UpdateScreen for a replacement that marks every row for drawing again right after:
// unless a key waits, the pending rows are owed instead of drawn. Anything that shows
// the window before they are pending again (a prompt or message, a scroll, a draw of
// pending rows) draws them first, from the same text. Only for a cursor row found by
// ShowCursorLine for the text before the cursor's line.
void UpdateScreenOwing();
void DrawOwedRows();
// Marks every text row for drawing, which also settles the rows owed.
void MarkAllPending();
// Draws these window rows again at once, the cursor's row from the LineBuffer while it
// holds the line.
void RedrawRows(uint8_t first, uint8_t last);
void DrawCursorLine();
void RedrawAll();
void DrawCursorLineTail();
// Draws the line at p on row DrawRow; returns the start of the next line.
Position DrawTextRow(Position p);
void ClearRow();
void ScrollTextUp();
// Finds the line shown on a window row, from TopLine; the text end when there is none.
Position LineOnRow(uint8_t row);

void ShowCursorLine();
// ShowCursorLine for a cursor's line below `from`, the line on CursorRow in the text as it
// is: the rows are counted from there instead of from the top.
void ShowCursorLineBelow(Position from);
void ShowCursorColumn();
void UpdateStatusLine();

}  // namespace core
