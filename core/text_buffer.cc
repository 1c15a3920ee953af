/*
 * One line at a time is edited in column form: LoadLine spreads the bytes at CurrentLine over the
 * LineBuffer, each tab padded with kTabFill, and StoreLine packs them back with a CR. While
 * kLineLoaded is set, the LineBuffer and not the text holds the current line. Block marks then
 * exist twice, as text positions and as LineBuffer columns, and column edits move only the columns
 * until StoreLine turns them into positions. Changes of length go through ResizeText, which checks
 * the room before it moves a byte.
 */
#include "core/text_buffer.h"

#include <algorithm>
#include <cstring>

#include "core/display.h"
#include "core/error_list.h"

namespace core {
namespace {

constexpr uint16_t kLowSpaceWarning = 500;
constexpr int kContentColumns = 248;  // columns 0 to 247 hold content, 248 and 249 stay blank
// A tab just before the break still fits: one in column 241 fills to 247, so the shortened line
// and its CR leave LoadLine room to spare.
constexpr Column kBreakColumn{242};   // a line too long is broken after this many columns

void breakLongLine() {
  WorkArea& w = wa();
  ReportTextFailure(TextFailure::LineBroken);
  Position at = ColumnToPosition(kBreakColumn);
  ResizeText(at, 2);
  w.at(at) = kCarriageReturn;
  w.at(at + 1) = kLineFeed;
  w.EditState &= uint8_t(~kLineLoaded);
}

}  // namespace

bool TextHasRoom(int n) {
  WorkArea& w = wa();
  int64_t newEnd = int64_t(w.textEnd().offset()) + n;
  return newEnd <= 0xFFFF && newEnd <= w.textLimit().offset();
}

Position ShiftedPosition(Position t, Position p, int n) {
  if (t <= p) return t;
  if (n >= 0) return t + n;
  return Position(std::max<int>(t.offset() + n, wa().textStart().offset()));
}

void RequireRoom(int n) {
  if (!TextHasRoom(n)) ReportTextFailure(TextFailure::OutOfSpace);
}

void ResizeText(Position p, int n) {
  WorkArea& w = wa();
  Position end = w.textEnd();
  if (n > 0) {
    RequireRoom(n);
    uint32_t newEnd = uint32_t(end.offset()) + uint32_t(n);
    uint16_t freeSpace = uint16_t(w.textLimit().offset() - newEnd);
    if (freeSpace < kLowSpaceWarning) WarnLowSpace(freeSpace);
    // One byte more than end - p, so that the byte at textEnd moves along. With p 100, end 110 and
    // n 3, the 11 bytes 100 to 110 go to 103.
    std::memmove(&w.at(p + n), &w.at(p), size_t(end - p + 1));
  } else if (n < 0) {
    std::memmove(&w.at(p), &w.at(p - n), size_t(end - p + n + 1));
  }
  ForEachTrackedPosition(w, [&](Position& t) { t = ShiftedPosition(t, p, n); });
  w.setTextEnd(end + n);
  AdjustErrorList(p, n);
}

int LengthInText(std::string_view text) {
  return int(text.size() + std::count(text.begin(), text.end(), '\r'));
}

void InsertText(Position p, std::string_view text) {
  WorkArea& w = wa();
  ResizeText(p, LengthInText(text));
  for (char c : text) {
    w.at(p++) = uint8_t(c);
    if (c == '\r') w.at(p++) = kLineFeed;
  }
}

bool LoadLine() {
  WorkArea& w = wa();
  w.EditState |= kLineLoaded;
  // The walk keeps to locals, since each byte it stores could be a store to the WorkArea.
  const Position blockBegin = w.blockBegin(), blockEnd = w.blockEnd(), end = w.textEnd();
  uint8_t* line = w.LineBuffer;
  Column lineBegin = kBeforeThisLine, lineEnd = kBeforeThisLine;
  uint8_t flags = 0, loaded = 0;
  int column = 0, room = kLineColumns;
  bool tooLong = false;
  auto testMarks = [&](Position at) {
    if (at == blockBegin) {
      lineBegin = Column(column);
      flags |= kBeginInLine;
    }
    if (at == blockEnd) {
      lineEnd = Column(column);
      flags |= kEndInLine;
    }
  };
  Position p = w.CurrentLine;
  const uint8_t* text = &w.at(p);
  for (; !tooLong; ++p, ++text) {
    testMarks(p);
    uint8_t b = *text;
    if (b == kLineFeed) break;
    if (b == kCarriageReturn) {
      line[column] = ' ';
      ++loaded;
      tooLong = --room == 0;
      if (p + 1 == end) testMarks(++p);  // the walk ends on the sentinel
      break;
    }
    line[column++] = b;
    ++loaded;
    tooLong = --room == 0;
    // Fills up to the next multiple of 8: a tab in column 3 takes 4 to 7 as well, one in column 7
    // needs no fill. Fill uses up room but is not counted in loaded, which counts text bytes.
    if (b == 0x09)
      for (int fill = 7 - (column - 1) % 8; fill > 0 && !tooLong; --fill) {
        line[column++] = kTabFill;
        tooLong = --room == 0;
      }
  }
  // Set before the break is tried: if ResizeText finds no room for it, the line stays loaded, and
  // these must already describe it.
  w.LoadedLength = loaded;
  w.LineBlockBegin = lineBegin;
  w.LineBlockEnd = lineEnd;
  w.LineBlockFlags = flags;
  if (tooLong) {
    breakLongLine();
    // The shortened line is loaded afresh; the rest is broken again when the cursor gets there.
    LoadLine();
    MarkAllPending();
    return true;
  }
  if (w.blockEnd() > p) w.LineBlockEnd = kAfterThisLine;
  if (w.blockBegin() > p) w.LineBlockBegin = kAfterThisLine;
  std::fill(line + column, line + kLineColumns, uint8_t(' '));
  ShowCursorColumn();
  // Read before the flag is set, or every later load would find it set by this one.
  bool redraw = w.CursorRowStale || w.PendingRow <= w.CursorRow;
  w.CursorRowStale = true;
  return redraw;
}

// LoadLine overwrites the LineBuffer without asking; the test here keeps edits not yet stored.
void EnsureLineLoaded() {
  if (wa().EditState & kLineLoaded) return;
  if (LoadLine()) DrawCursorLine();
}

void StoreLine() {
  StoreLine(ContentEnd());
}

int StoredGrowth(Column endColumn) {
  WorkArea& w = wa();
  if (!(w.EditState & kLineLoaded)) return 0;
  uint8_t image[kLineColumns + 1];
  return LineImage(endColumn, image) - w.LoadedLength;
}

bool LineFits() {
  return TextHasRoom(StoredGrowth(ContentEnd()));
}

int LineImage(Column endColumn, uint8_t* out) {
  const uint8_t* line = wa().LineBuffer;
  int length = 0;
  for (int c = 0; c < endColumn.index(); ++c)
    if (line[c] != kTabFill) out[length++] = line[c];
  // The CR takes column E's place, which lies past the LineBuffer when a line too long
  // for it could not be broken.
  out[length++] = kCarriageReturn;
  return length;
}

Position StoredMark(Column lineMark, Position mark, Column endColumn, int change) {
  // ColumnToPosition counts blanks past the content as bytes too, so a mark is first cut to
  // endColumn, where the CR goes.
  if (IsColumn(lineMark)) return ColumnToPosition(std::min(lineMark, endColumn));
  return ShiftedPosition(mark, wa().CurrentLine, change);
}

void StoreLine(Column endColumn) {
  WorkArea& w = wa();
  if (!(w.EditState & kLineLoaded)) return;
  for (Column* mark : {&w.LineBlockBegin, &w.LineBlockEnd})
    if (IsColumn(*mark) && *mark > endColumn) *mark = endColumn;
  uint8_t image[kLineColumns + 1];
  int length = LineImage(endColumn, image);
  int change = length - w.LoadedLength;
  // Resizing comes before the flag is cleared: without room the command is abandoned here with the
  // edits still in the LineBuffer. The bytes may be opened or removed at the line's start because
  // the image then overwrites the line up to its LF: 10 loaded bytes and an image of 13 open 3.
  if (change) ResizeText(w.CurrentLine, change);
  w.EditState &= uint8_t(~kLineLoaded);
  std::memcpy(&w.at(w.CurrentLine), image, size_t(length));
  // ResizeText has already shifted the tracked positions, hence a change of 0.
  w.setBlockBegin(StoredMark(w.LineBlockBegin, w.blockBegin(), endColumn, 0));
  w.setBlockEnd(StoredMark(w.LineBlockEnd, w.blockEnd(), endColumn, 0));
}

// column must be at most 247, or the count of bytes to move goes below zero. What stood in column
// 247 is lost, and column itself keeps its old byte until the caller writes it.
void InsertColumn(Column column) {
  WorkArea& w = wa();
  for (Column* mark : {&w.LineBlockBegin, &w.LineBlockEnd})
    if (IsColumn(*mark) && *mark >= column) ++*mark;
  std::memmove(&w.lineAt(column + 1), &w.lineAt(column),
               size_t(kContentColumns - 1 - column.index()));
  w.lineAt(kLastCursorColumn) = ' ';
}

void DeleteColumn(Column column) {
  WorkArea& w = wa();
  for (Column* mark : {&w.LineBlockBegin, &w.LineBlockEnd})
    if (IsColumn(*mark) && *mark >= column && *mark > Column(0)) --*mark;
  std::memmove(&w.lineAt(column), &w.lineAt(column + 1), size_t(kLineColumns - 1 - column.index()));
  w.LineBuffer[kLineColumns - 1] = ' ';
}

bool RetabLine() {
  WorkArea& w = wa();
  uint8_t saved[kLineColumns];
  std::memcpy(saved, w.LineBuffer, kLineColumns);
  // The marks are saved too, as the columns removed and inserted below shift them.
  Column savedBegin = w.LineBlockBegin, savedEnd = w.LineBlockEnd;
  for (Column c(0); c < Column(kLineColumns);) {
    if (w.lineAt(c) == kTabFill)
      DeleteColumn(c);
    else
      ++c;
  }
  for (Column c(0); c < Column(kLineColumns - 1); ++c) {
    if (w.lineAt(c) != 0x09) continue;
    for (int k = 1; k <= 7 - c.index() % 8; ++k) {
      if (w.LineBuffer[kContentColumns - 1] != ' ') {  // content would pass column 247
        std::memcpy(w.LineBuffer, saved, kLineColumns);
        w.LineBlockBegin = savedBegin;
        w.LineBlockEnd = savedEnd;
        return false;
      }
      InsertColumn(c + k);
      w.lineAt(c + k) = kTabFill;
    }
  }
  PlaceTextCursor();
  DrawCursorLineTail();
  return true;
}

}  // namespace core
