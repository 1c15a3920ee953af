#include "core/cursor_commands.h"

#include <algorithm>
#include <optional>

#include "core/display.h"
#include "core/text_buffer.h"

namespace core {
namespace {

bool hasNextLine() {
  return NextLineStart(wa().CurrentLine).has_value();
}

// The end of the content as a cursor column: a line too long that could not be broken,
// or one of 249 columns ended by a bare LF, reaches past the last cursor column.
Column contentEndColumn() {
  return std::min(ContentEnd(), kLastCursorColumn);
}

// The store may change the current line's length, so the next line is found after it.
Position nextLineAfterStore() {
  StoreLine();
  return *NextLineStart(wa().CurrentLine);
}

// n lines on from p, stopping at the last line.
Position linesForward(Position p, int n) {
  for (; n > 0; --n)
    p = NextLineStart(p).value_or(p);
  return p;
}

// n lines back from p, stopping at the first line.
Position linesBack(Position p, int n) {
  for (; n > 0; --n)
    p = PrevLineStart(p).value_or(p);
  return p;
}

}  // namespace

void MoveToLine(Position p) {
  WorkArea& w = wa();
  w.CurrentLine = p;
  w.CursorRowStale = false;
  w.LineStepFlag = true;
  ShowCursorLine();
  w.LineStepFlag = false;
  EnsureLineLoaded();
}

void EnterLine(Position p) {
  WorkArea& w = wa();
  StoreLine();
  w.CurrentLine = p;
  w.CursorRowStale = false;
  ShowCursorLine();
  EnsureLineLoaded();
}

void CharLeft() {
  WorkArea& w = wa();
  if (w.CursorColumn == Column(0)) return;
  // Lands on the tab itself, never on its fill.
  do
    --w.CursorColumn;
  while (w.CursorColumn > Column(0) && w.lineAt(w.CursorColumn) == kTabFill);
  ShowCursorColumn();
}

void CharRight() {
  WorkArea& w = wa();
  if (w.CursorColumn >= kLastCursorColumn) return;
  ++w.CursorColumn;
  ShowCursorColumn();
}

void WordLeft() {
  WorkArea& w = wa();
  Column c = w.CursorColumn - 1;
  while (c >= Column(0) && IsDelimiter(c))
    --c;
  if (c < Column(0)) {
    auto previous = PrevLineStart(w.CurrentLine);
    if (!previous) return;
    EnterLine(*previous);
    c = contentEndColumn();
  } else {
    while (c > Column(0) && !IsDelimiter(c - 1))
      --c;
  }
  w.CursorColumn = c;
  ShowCursorColumn();
}

void WordRight() {
  WorkArea& w = wa();
  // From the end of the content (or a blank line) the search may go on into later lines.
  w.WordRightPastEnd = w.CursorColumn > LastNonBlank();
  Column c = w.CursorColumn;
  while (c < kLastCursorColumn && !IsDelimiter(c))
    ++c;
  bool toNextLine = c >= kLastCursorColumn;
  for (;;) {
    if (!toNextLine) {
      do
        ++c;
      while (c < kLastCursorColumn && IsDelimiter(c));
      if (c < kLastCursorColumn) break;
      if (!w.WordRightPastEnd) {
        c = contentEndColumn();
        break;
      }
    }
    if (!hasNextLine()) {
      ShowCursorColumn();  // it may stand in column 0 of a line passed into
      return;
    }
    EnterLine(nextLineAfterStore());
    w.CursorColumn = c = Column(0);
    toNextLine = false;
    if (!IsDelimiter(c)) break;
  }
  w.CursorColumn = c;
  ShowCursorColumn();
}

void LineUp() {
  auto previous = PrevLineStart(wa().CurrentLine);
  if (!previous) return;
  StoreLine();
  MoveToLine(*previous);
}

void LineDown() {
  if (!hasNextLine()) return;
  MoveToLine(nextLineAfterStore());
}

void ScrollUp() {
  WorkArea& w = wa();
  auto above = PrevLineStart(w.TopLine);  // none while the text start is on row 1
  if (!above) return;
  StoreLine();
  // On the lowest cursor row the cursor would fall off the window: it goes up a line.
  bool lowestRow = w.CursorRow - 1 == w.TextHeight - 2;
  w.HeldLine = lowestRow ? PrevLineStart(w.CurrentLine).value_or(w.CurrentLine) : w.CurrentLine;
  MoveToLine(*above);
  StoreLine();
  MoveToLine(w.HeldLine);
}

void ScrollDown() {
  WorkArea& w = wa();
  StoreLine();
  // The line on row H; on a text ending above it, the last line, and the window stays.
  Position bottom = linesForward(w.TopLine, w.TextHeight - 1);
  Position start = w.CurrentLine;
  MoveToLine(bottom);
  StoreLine();
  // A line scrolled off the top gives way to the new top line.
  MoveToLine(std::max(start, w.TopLine));
}

namespace {

// TopLine and the cursor's line each step a window's height less one, on their own.
void page(Position (*step)(Position, int)) {
  WorkArea& w = wa();
  StoreLine();
  w.TopLine = step(w.TopLine, w.TextHeight - 1);
  w.CurrentLine = step(w.CurrentLine, w.TextHeight - 1);
  ShowCursorLine();
  MarkAllPending();
}

}  // namespace

void PageUp() {
  page(linesBack);
}

void PageDown() {
  page(linesForward);
}

void LineStart() {
  wa().CursorColumn = Column(0);
  ShowCursorColumn();
}

void LineEnd() {
  wa().CursorColumn = contentEndColumn();
  ShowCursorColumn();
}

void ScreenTop() {
  WorkArea& w = wa();
  if (w.CurrentLine == w.TopLine) return;
  StoreLine();
  MoveToLine(w.TopLine);
}

void ScreenBottom() {
  WorkArea& w = wa();
  StoreLine();
  MoveToLine(linesForward(w.TopLine, w.TextHeight - 2));
}

void FileStart() {
  WorkArea& w = wa();
  if (w.TopLine != w.textStart()) MarkAllPending();
  StoreLine();
  w.CurrentLine = w.TopLine = w.textStart();
  ShowCursorLine();
  EnsureLineLoaded();
  w.CursorColumn = Column(0);
  ShowCursorColumn();
}

void FileEnd() {
  StoreLine();
  GotoPosition(wa().textEnd());
}

void GotoPreviousPosition() {
  WorkArea& w = wa();
  StoreLine();
  // A removal may have moved the remembered start into the middle of a line.
  w.CurrentLine = LineStartOf(w.EarlierPosition.line);
  w.CursorColumn = w.EarlierPosition.column;
  ShowCursorColumn();
  ShowCursorLine();
  EnsureLineLoaded();
}

namespace {

void gotoPosition(Position p, bool rowFromCursor) {
  WorkArea& w = wa();
  StoreLine();
  p = std::min(p, w.textEnd() - 1);
  Position from = w.CurrentLine;
  w.CurrentLine = LineStartOf(p);
  int k = p - w.CurrentLine;
  rowFromCursor ? ShowCursorLineBelow(from) : ShowCursorLine();
  EnsureLineLoaded();
  GotoLineByte(k);
}

}  // namespace

void GotoPosition(Position p) {
  gotoPosition(p, false);
}

void GotoPositionBelow(Position p) {
  gotoPosition(p, true);
}

void GotoLineByte(int k) {
  WorkArea& w = wa();
  Column column(0);  // a line broken on loading may end before k bytes: the walk stops at its edge
  for (int passed = 0; passed < k && column < kLastCursorColumn; ++column)
    if (w.lineAt(column) != kTabFill) ++passed;
  w.CursorColumn = column;
  ShowCursorColumn();
}

Position CursorPosition() {
  return ColumnToPosition(std::min(wa().CursorColumn, ContentEnd()));
}

bool IsDelimiter(Column column) {
  WorkArea& w = wa();
  uint8_t b = w.lineAt(column);
  for (const uint8_t* d = w.DelimiterSet; *d != 'A'; ++d)
    if (*d == b) return true;
  return false;
}

}  // namespace core
