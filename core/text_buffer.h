// The text and the LineBuffer: finding lines, loading the cursor's line into the
// LineBuffer and storing it back, column edits, and ResizeText, the one routine that
// moves the text and keeps the tracked positions in step.
#pragma once
#include <cstdint>
#include <optional>

#include "core/work_area.h"

namespace core {

// Opens n bytes at p (n > 0) or removes the n bytes at p (n < 0). On lack of space it
// reports "ERROR: Out of space" and abandons the command, having changed nothing.
void ResizeText(Position p, int n);

std::optional<Position> NextLineStart(Position p);  // none for the last line
std::optional<Position> PrevLineStart(Position p);  // none for the first line
Position LineStartOf(Position p);

int LastNonBlank();  // -1 on a blank line
int ContentEnd();    // the column after LastNonBlank
Position ColumnToPosition(int column);

bool LoadLine();  // true when the cursor row must be redrawn
void EnsureLineLoaded();
void StoreLine();  // up to the end of the content
void StoreLine(int endColumn);

void InsertColumn(int column);
void DeleteColumn(int column);
// Re-expands the tabs and redraws the cursor row from the cursor on. False, with the
// LineBuffer unchanged, when the expansion would push content past column 247.
bool RetabLine();

}  // namespace core
