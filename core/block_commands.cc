#include "core/block_commands.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/cursor_commands.h"
#include "core/display.h"
#include "core/mode_flags.h"
#include "core/text_buffer.h"
#include "core/work_area.h"

namespace core {
namespace {

// A mark set at the cursor: a column of the loaded line, its position settled by the
// next store. Marking again in a line that already holds this mark redraws that line
// only; otherwise the whole window, where the highlight may change anywhere.
void markAtCursor(Column& lineMark, void (WorkArea::*setMark)(Position), uint8_t flag) {
  WorkArea& w = wa();
  bool alreadyInLine = w.LineBlockFlags & flag;
  lineMark = w.CursorColumn;
  (w.*setMark)(w.CurrentLine);
  w.LineBlockFlags |= flag;
  if (!BlockShown() || !alreadyInLine) {
    ShowBlock();
    RedrawAll();
  } else {
    DrawCursorLine();
  }
}

void setMarker(int n) {
  StoreLine();
  wa().Marker[n] = CursorPosition();
}

// The mark is read after the store, which settles the marks and markers of the loaded line.
template <class Mark>
void gotoMark(Mark&& mark) {
  StoreLine();
  GotoPosition(mark());
}

// The placing check of CopyBlock and MoveBlock: false when the command is to do nothing
// (block hidden, empty or inverted, or the cursor strictly inside it).
bool placeBlock() {
  WorkArea& w = wa();
  if (!BlockShown()) return false;
  StoreLineToCursor();
  w.InsertPosition = ColumnToPosition(w.CursorColumn);
  Position begin = w.blockBegin(), end = w.blockEnd();
  if (begin < w.InsertPosition && w.InsertPosition < end) return false;
  if (begin >= end) return false;
  w.BlockDelta = int16_t(begin - end);
  return true;
}

// BlockDelta negated in 16 bits: a block may be longer than 32,767 bytes.
int blockLength() {
  return uint16_t(-wa().BlockDelta);
}

// Opens room for the block at InsertPosition and copies the block into it. A block that
// began at the point of opening now lies behind the room, though its begin stayed.
void copyToInsertPosition() {
  WorkArea& w = wa();
  int length = blockLength();
  ResizeText(w.InsertPosition, length);
  Position from = w.blockBegin();
  if (from == w.InsertPosition) from += length;
  std::memmove(&w.at(w.InsertPosition), &w.at(from), size_t(length));
}

}  // namespace

void StoreLineToCursor() {
  StoreLine(std::max(ContentEnd(), wa().CursorColumn));
}

void MarkBlockBegin() {
  WorkArea& w = wa();
  markAtCursor(w.LineBlockBegin, &WorkArea::setBlockBegin, kBeginInLine);
}

void MarkBlockEnd() {
  WorkArea& w = wa();
  markAtCursor(w.LineBlockEnd, &WorkArea::setBlockEnd, kEndInLine);
}

void MarkWord() {
  WorkArea& w = wa();
  // To the first character of the word at the cursor, or of the word before it.
  WordRight();
  WordLeft();
  // The blanks after the content are delimiters too, so the walk ends by column 248.
  while (w.CursorColumn < kLastCursorColumn && !IsDelimiter(w.CursorColumn))
    ++w.CursorColumn;
  MarkBlockEnd();
  WordLeft();
  MarkBlockBegin();
}

void HideBlock() {
  wa().Control.ModeFlags ^= kBlockShown;
  RedrawAll();
}

void SetMarker0() {
  setMarker(0);
}
void SetMarker1() {
  setMarker(1);
}
void SetMarker2() {
  setMarker(2);
}
void SetMarker3() {
  setMarker(3);
}

void GotoMarker0() {
  gotoMark([] { return wa().Marker[0]; });
}
void GotoMarker1() {
  gotoMark([] { return wa().Marker[1]; });
}
void GotoMarker2() {
  gotoMark([] { return wa().Marker[2]; });
}
void GotoMarker3() {
  gotoMark([] { return wa().Marker[3]; });
}
void GotoBlockBegin() {
  gotoMark([] { return wa().blockBegin(); });
}
void GotoBlockEnd() {
  gotoMark([] { return wa().blockEnd(); });
}

void CopyBlock() {
  WorkArea& w = wa();
  if (!placeBlock()) return;
  MarkChanged();
  copyToInsertPosition();
  w.setBlockBegin(w.InsertPosition);
  w.setBlockEnd(w.InsertPosition + blockLength());
  ShowCursorLine();
  EnsureLineLoaded();
  RedrawAll();
}

void MoveBlock() {
  WorkArea& w = wa();
  if (!placeBlock()) return;
  // The window must not start inside the text that goes, nor right behind it: its end
  // falls onto the block's begin, a line start only when the block began at one;
  // otherwise the window starts at the line the removal joins. Set once the room is open, moved as
  // the opening moves what lies behind it: without room nothing goes and the window stays.
  Position begin = w.blockBegin();
  std::optional<Position> top;
  if (begin <= w.TopLine && w.TopLine <= w.blockEnd())
    top = LineStartOf(begin) == begin ? w.blockEnd() : LineStartOf(begin);
  MarkChanged();
  copyToInsertPosition();
  if (top) w.TopLine = *top > w.InsertPosition ? *top + blockLength() : *top;
  Position oldBegin = w.blockBegin();
  w.setBlockBegin(w.InsertPosition);
  w.setBlockEnd(w.InsertPosition + blockLength());
  ResizeText(oldBegin, -blockLength());
  GotoPosition(w.blockBegin());
  RedrawAll();
}

void DeleteBlock() {
  WorkArea& w = wa();
  StoreLine();
  Position begin = w.blockBegin(), end = w.blockEnd();
  if (!BlockShown() || end < begin) return;
  MarkChanged();
  w.CurrentLine = LineStartOf(begin);  // the cursor keeps its column
  if (begin < w.PreviousPosition.line && w.PreviousPosition.line < end)
    w.PreviousPosition.line = w.CurrentLine;
  ShowCursorLine();
  ResizeText(begin, -(end - begin));
  w.setBlockBegin(w.CurrentLine);
  w.setBlockEnd(w.CurrentLine);
  EnsureLineLoaded();
  RedrawAll();
}

}  // namespace core
