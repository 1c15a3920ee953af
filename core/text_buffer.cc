#include "core/text_buffer.h"

#include <algorithm>
#include <cstring>

#include "core/command_loop.h"
#include "core/console_services.h"
#include "core/display.h"
#include "core/error_navigation.h"
#include "core/prompt_line.h"

namespace core {
namespace {

constexpr uint16_t kLowSpaceWarning = 500;
constexpr int kContentColumns = 248;  // columns 0 to 247 hold content, 248 and 249 stay blank
constexpr int kBreakColumn = 242;     // a line too long is broken after this many columns

void setMark(int16_t& mark, int column) {
  mark = int16_t(column);
}

// Shows a message on the status row also while drawing is off (as during the tab key).
template <class Show>
void showWithDrawingOn(Show&& show) {
  WorkArea& w = wa();
  uint8_t output = w.ScreenOutput;
  w.ScreenOutput = 0xFF;
  show();
  w.ScreenOutput = output;
}

void breakLongLine() {
  WorkArea& w = wa();
  showWithDrawingOn([] {
    FinishAndOpenPromptRow();
    SayMessage("Line too long - CR inserted");
    WaitForEscape();
  });
  Position at = ColumnToPosition(kBreakColumn);
  ResizeText(at, 2);
  w.at(at) = 0x0D;
  w.at(Position(at + 1)) = 0x0A;
  w.EditState &= uint8_t(~kLineLoaded);
}

}  // namespace

void ResizeText(Position p, int n) {
  WorkArea& w = wa();
  Position end = w.textEnd();
  if (n > 0) {
    uint32_t newEnd = uint32_t(end) + uint32_t(n);
    if (newEnd > 0xFFFF || newEnd > w.textLimit()) {
      w.ScreenOutput = 0xFF;  // shown also from work done with drawing off; the loop draws again
      FinishAndOpenPromptRow();
      SayMessage("ERROR: Out of space");
      WaitForEscape();
      AbandonCommand();
    }
    uint16_t freeSpace = uint16_t(w.textLimit() - newEnd);
    if (freeSpace < kLowSpaceWarning) {
      showWithDrawingOn([&] {
        OpenPromptRow();
        SayMessage("WARNING: ");
        PutDecimal(freeSpace);
        SayMessage(" byte(s) left");
      });
      w.EditState |= kMessageShown;
    }
    std::memmove(&w.at(Position(p + n)), &w.at(p), size_t(end - p + 1));
    forEachTrackedPosition(w, [&](Position& t) {
      if (t > p) t = Position(t + n);
    });
  } else if (n < 0) {
    int removed = -n;
    std::memmove(&w.at(p), &w.at(Position(p + removed)), size_t(end - p - removed + 1));
    Position start = w.textStart();
    forEachTrackedPosition(w, [&](Position& t) {
      if (t > p) t = Position(std::max<int>(t - removed, start));
    });
  }
  w.Control.TextLength = Position(end + n);
  AdjustErrorList(p, n);
}

std::optional<Position> NextLineStart(Position p) {
  WorkArea& w = wa();
  Position end = w.textEnd();
  const uint8_t* from = &w.at(p);
  const void* lf = std::memchr(from, 0x0A, size_t(end - p));
  if (!lf) return std::nullopt;
  return Position(p + (static_cast<const uint8_t*>(lf) - from) + 1);
}

std::optional<Position> PrevLineStart(Position p) {
  WorkArea& w = wa();
  Position start = w.textStart();
  if (int(p) - 2 < int(start)) return std::nullopt;
  for (Position q = Position(p - 2); q > start; --q)
    if (w.at(q) == 0x0A) return Position(q + 1);
  return start;
}

Position LineStartOf(Position p) {
  WorkArea& w = wa();
  Position start = w.textStart();
  while (p > start && w.at(Position(p - 1)) != 0x0A)
    --p;
  return p;
}

int LastNonBlank() {
  const uint8_t* line = wa().LineBuffer;
  for (int c = kLineColumns - 1; c >= 0; --c)
    if (line[c] != ' ') return c;
  return -1;
}

int ContentEnd() {
  return LastNonBlank() + 1;
}

Position ColumnToPosition(int column) {
  WorkArea& w = wa();
  int count = 0;
  for (int c = 0; c < column; ++c)
    if (w.LineBuffer[c] != kTabFill) ++count;
  return Position(w.CurrentLine + count);
}

bool LoadLine() {
  WorkArea& w = wa();
  w.EditState |= kLineLoaded;
  w.LoadedLength = 0;
  w.LineBlockBegin = w.LineBlockEnd = kBeforeThisLine;
  w.LineBlockFlags = 0;
  int column = 0, room = kLineColumns;
  bool tooLong = false;
  auto testMarks = [&](Position at) {
    if (at == w.Control.BlockBegin) {
      setMark(w.LineBlockBegin, column);
      w.LineBlockFlags |= kBeginInLine;
    }
    if (at == w.Control.BlockEnd) {
      setMark(w.LineBlockEnd, column);
      w.LineBlockFlags |= kEndInLine;
    }
  };
  Position p = w.CurrentLine;
  for (; !tooLong; ++p) {
    testMarks(p);
    uint8_t b = w.at(p);
    if (b == 0x0A) break;
    if (b == 0x0D) {
      w.LineBuffer[column] = ' ';
      ++w.LoadedLength;
      tooLong = --room == 0;
      if (Position(p + 1) == w.textEnd()) testMarks(++p);  // the walk ends on the sentinel
      break;
    }
    w.LineBuffer[column++] = b;
    ++w.LoadedLength;
    tooLong = --room == 0;
    if (b == 0x09)
      for (int fill = 7 - (column - 1) % 8; fill > 0 && !tooLong; --fill) {
        w.LineBuffer[column++] = kTabFill;
        tooLong = --room == 0;
      }
  }
  if (tooLong) {
    breakLongLine();
    // The shortened line is loaded afresh; the rest is broken again when the cursor gets there.
    LoadLine();
    MarkAllPending();
    return true;
  }
  if (w.Control.BlockEnd > p) w.LineBlockEnd = kAfterThisLine;
  if (w.Control.BlockBegin > p) w.LineBlockBegin = kAfterThisLine;
  std::fill(w.LineBuffer + column, w.LineBuffer + kLineColumns, uint8_t(' '));
  ShowCursorColumn();
  bool redraw = w.CursorRowStale || w.PendingRow <= w.CursorRow;
  w.CursorRowStale = 0xFF;
  return redraw;
}

void EnsureLineLoaded() {
  if (wa().EditState & kLineLoaded) return;
  if (LoadLine()) DrawCursorLine();
}

void StoreLine() {
  StoreLine(ContentEnd());
}

void StoreLine(int endColumn) {
  WorkArea& w = wa();
  if (!(w.EditState & kLineLoaded)) return;
  for (int16_t* mark : {&w.LineBlockBegin, &w.LineBlockEnd})
    if (isColumn(*mark) && *mark > endColumn) *mark = int16_t(endColumn);
  int characters = 0;
  for (int c = 0; c < endColumn; ++c)
    if (w.LineBuffer[c] != kTabFill) ++characters;
  int change = characters + 1 - w.LoadedLength;
  if (change) ResizeText(w.CurrentLine, change);
  w.EditState &= uint8_t(~kLineLoaded);
  Position out = w.CurrentLine;
  for (int c = 0; c <= endColumn; ++c) {
    if (w.LineBlockBegin == c) w.Control.BlockBegin = out;
    if (w.LineBlockEnd == c) w.Control.BlockEnd = out;
    if (c < endColumn && w.LineBuffer[c] != kTabFill) w.at(out++) = w.LineBuffer[c];
  }
  // The CR takes column E's place, which lies past the LineBuffer when a line too long
  // for it could not be broken.
  w.at(out) = 0x0D;
}

void InsertColumn(int column) {
  WorkArea& w = wa();
  for (int16_t* mark : {&w.LineBlockBegin, &w.LineBlockEnd})
    if (isColumn(*mark) && *mark >= column) ++*mark;
  std::memmove(w.LineBuffer + column + 1, w.LineBuffer + column,
               size_t(kContentColumns - 1 - column));
  w.LineBuffer[kLastCursorColumn] = ' ';
}

void DeleteColumn(int column) {
  WorkArea& w = wa();
  for (int16_t* mark : {&w.LineBlockBegin, &w.LineBlockEnd})
    if (isColumn(*mark) && *mark >= column && *mark > 0) --*mark;
  std::memmove(w.LineBuffer + column, w.LineBuffer + column + 1, size_t(kLineColumns - 1 - column));
  w.LineBuffer[kLineColumns - 1] = ' ';
}

bool RetabLine() {
  WorkArea& w = wa();
  uint8_t saved[kLineColumns];
  std::memcpy(saved, w.LineBuffer, kLineColumns);
  int16_t savedBegin = w.LineBlockBegin, savedEnd = w.LineBlockEnd;
  for (int c = 0; c < kLineColumns;) {
    if (w.LineBuffer[c] == kTabFill)
      DeleteColumn(c);
    else
      ++c;
  }
  for (int c = 0; c < kLineColumns - 1; ++c) {
    if (w.LineBuffer[c] != 0x09) continue;
    for (int k = 1; k <= 7 - c % 8; ++k) {
      if (w.LineBuffer[kContentColumns - 1] != ' ') {  // content would pass column 247
        std::memcpy(w.LineBuffer, saved, kLineColumns);
        w.LineBlockBegin = savedBegin;
        w.LineBlockEnd = savedEnd;
        return false;
      }
      InsertColumn(c + k);
      w.LineBuffer[c + k] = kTabFill;
    }
  }
  PlaceTextCursor();
  DrawCursorLineTail();
  return true;
}

}  // namespace core
