// Cursor movement: the commands that move through the text without changing it, and
// the conversions between a text position and the cursor.
#pragma once
#include <cstdint>

#include "core/work_area.h"

namespace core {

void CharRight();

// Puts the cursor on the byte at p (at the final CR when p lies beyond it).
void GotoPosition(Position p);
// The cursor's text position, held to the end of the line's content.
Position CursorPosition();
bool IsDelimiter(int column);

}  // namespace core
