#include "core/display.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/console_services.h"
#include "core/text_lines.h"
#include "platform/pc/pc.h"

namespace core {
namespace {

uint8_t attributeOf(uint8_t colour) {
  return wa().ActivePalette[colour - 1];
}

bool blockShown() {
  return wa().Control.ModeFlags & kBlockShown;
}

uint8_t textColour(Position p) {
  const WorkArea& w = wa();
  return blockShown() && w.blockBegin() <= p && p < w.blockEnd() ? 3 : 1;
}

uint8_t columnColour(Column c) {
  const WorkArea& w = wa();
  return blockShown() && w.LineBlockBegin <= c && c < w.LineBlockEnd ? 3 : 1;
}

// The cell a byte shows as: control bytes as letters in colour 2, FFh as 01h.
Cell cellFor(uint8_t b, uint8_t attribute) {
  if (b < 0x20) return {uint8_t(b + 0x40), attributeOf(2)};
  if (b == 0xFF) return {0x01, attribute};
  return {b, attribute};
}

// Copies cells first..last of RowBuffer to row DrawRow of the window. What the loops
// read of the WorkArea is read once: each byte they store could be a store to it.
void copyRow(int first, int last) {
  WorkArea& w = wa();
  if (!w.ScreenOutput) return;
  auto& pcm = pc::machine();
  auto memory = pcm.screen.adapter(w.VideoSegment);
  const std::size_t wrap = memory.size() - 1;  // offsets wrap inside the adapter's memory
  const bool retraceWait = w.RetraceWait;
  const Cell* row = w.RowBuffer;
  uint8_t* cells = memory.data();
  uint16_t offset = uint16_t(w.WindowVideoOffset + w.DrawRow * w.BytesPerRow + 2 * first);
  // A cell is its character and attribute, as screen memory holds them.
  static_assert(sizeof(Cell) == 2 && offsetof(Cell, attribute) == 1);
  std::size_t bytes = 2 * std::size_t(std::max(last - first + 1, 0));
  if (!retraceWait && offset + bytes <= memory.size()) {
    std::memcpy(cells + offset, row + first, bytes);
    return;
  }
  for (int c = first; c <= last; ++c, offset = uint16_t(offset + 2)) {
    if (retraceWait) {
      while (pcm.video.readStatusPort() & 1) {
      }
      while (!(pcm.video.readStatusPort() & 1)) {
      }
    }
    cells[offset & wrap] = row[c].character;
    cells[(offset + 1) & wrap] = row[c].attribute;
  }
}

void fillRow(int from, uint8_t colour) {
  WorkArea& w = wa();
  const Cell blank = {' ', attributeOf(colour)};
  Cell* row = w.RowBuffer;
  for (int c = from, last = w.TextWidth; c <= last; ++c)
    row[c] = blank;
}

// Draws LineBuffer columns from `column` on, starting at window cell `cell`.
void drawFromLineBuffer(Column column, int cell) {
  WorkArea& w = wa();
  int first = cell;
  Column last = std::max(LastNonBlank(), w.CursorColumn);
  w.RowFromLineBuffer = true;
  // The block's columns and both colours, read once for the row.
  const bool shown = blockShown();
  const Column blockFrom = shown ? w.LineBlockBegin : Column(0),
               blockTo = shown ? w.LineBlockEnd : Column(0);
  const uint8_t text = attributeOf(1), block = attributeOf(3);
  const uint8_t* line = w.LineBuffer;
  Cell* row = w.RowBuffer;
  for (const int width = w.TextWidth; column <= last && cell < width; ++column, ++cell) {
    uint8_t b = line[column.index()];
    uint8_t attribute = blockFrom <= column && column < blockTo ? block : text;
    row[cell] = (b == 0x09 || b == kTabFill) ? Cell{' ', attribute} : cellFor(b, attribute);
  }
  w.LineDrawEnd = column;
  fillRow(cell, columnColour(column));
  w.RowFromLineBuffer = false;
  copyRow(first, w.TextWidth);
}

}  // namespace

void SetEditWindow() {
  WorkArea& w = wa();
  const ControlBlock& cb = w.Control;
  uint8_t lastColumn = uint8_t(w.BytesPerRow / 2 - 1);
  w.SavedConsoleWindow = w.ConsoleWindow;
  w.ConsoleWindow = {cb.WindowLeft, cb.WindowTop, std::min(cb.WindowRight, lastColumn),
                     cb.WindowBottom};
  w.TextWidth = std::min<uint8_t>(uint8_t(cb.WindowRight - cb.WindowLeft), lastColumn);
  w.TextHeight = uint8_t(cb.WindowBottom - cb.WindowTop);
  w.WindowVideoOffset = uint16_t(cb.WindowTop * w.BytesPerRow + 2 * cb.WindowLeft);
}

void PlaceCursor(uint8_t row, uint8_t column) {
  WorkArea& w = wa();
  w.DrawRow = row;
  if (w.ScreenOutput) SetCursor(row, column);
}

void PlaceTextCursor() {
  PlaceCursor(wa().CursorRow, wa().CursorScreenColumn);
}

Position DrawTextRow(Position p) {
  WorkArea& w = wa();
  Position end = w.textEnd();
  int left = w.LeftColumn, width = w.TextWidth;
  int column = 0, cell = 0;
  uint8_t lastColour = textColour(p);
  auto skipLine = [&] {
    while (p < end && w.at(p) != kLineFeed)
      ++p;
    if (p < end) ++p;
  };
  // Columns left of the window.
  while (column < left) {
    if (p >= end || w.at(p) == kLineFeed) {
      lastColour = textColour(p);
      fillRow(0, lastColour);
      copyRow(0, width);
      if (p < end) ++p;
      return p;
    }
    uint8_t b = w.at(p);
    if (b == kCarriageReturn) {
      ++p;
      continue;
    }
    int next = b == 0x09 ? (column / 8 + 1) * 8 : column + 1;
    if (b == 0x09 && next > left) break;  // the tab reaches into the window
    column = next;
    ++p;
  }
  bool ended = false;
  while (cell < width) {
    if (p >= end) {
      ended = true;
      break;
    }
    uint8_t b = w.at(p);
    lastColour = textColour(p);
    if (b == kCarriageReturn) {
      skipLine();
      ended = true;
      break;
    }
    if (b == kLineFeed) {
      ++p;
      ended = true;
      break;
    }
    if (b == 0x09) {
      int stop = (column / 8 + 1) * 8;
      for (column = std::max(column, left); column < stop && cell < width; ++column)
        w.RowBuffer[cell++] = {' ', attributeOf(lastColour)};
      column = stop;
    } else {
      w.RowBuffer[cell++] = cellFor(b, attributeOf(lastColour));
      ++column;
    }
    ++p;
  }
  if (!ended) {
    if (p < end) lastColour = textColour(p);
    skipLine();
  }
  fillRow(cell, lastColour);
  copyRow(0, width);
  return p;
}

void ClearRow() {
  WorkArea& w = wa();
  for (int c = 0; c <= w.TextWidth; ++c)
    w.RowBuffer[c] = {' ', w.CurrentAttribute};
  copyRow(0, w.TextWidth);
}

Position LineOnRow(uint8_t row) {
  WorkArea& w = wa();
  Position p = w.TopLine;
  for (int r = 1; r < row; ++r) {
    auto next = NextLineStart(p);
    if (!next) return w.textEnd();
    p = *next;
  }
  return p;
}

namespace {

// Draws window row r, other than the cursor's, from the line at p; gives the next line.
Position drawRowFromText(uint8_t r, Position p) {
  WorkArea& w = wa();
  w.DrawRow = r;
  if (p < w.textEnd()) return DrawTextRow(p);
  SelectColour(Colour::Text);
  ClearRow();
  return p;
}

// Draws text row r from the line at p, or passes it when it is the cursor's row, which
// the LineBuffer draws; the line after it either way.
Position drawOrPassRow(uint8_t r, Position p) {
  return r == wa().CursorRow ? NextLineStart(p).value_or(wa().textEnd()) : drawRowFromText(r, p);
}

void drawPending(bool yieldToKeys) {
  WorkArea& w = wa();
  DrawOwedRows();
  PlaceTextCursor();
  if (w.PendingRow > w.TextHeight) return;
  Position p = LineOnRow(w.PendingRow);
  // Drawing gives way to typing.
  while (!(yieldToKeys && KeyWaiting())) {
    if (w.PendingRow > w.TextHeight) break;
    p = drawOrPassRow(w.PendingRow++, p);
  }
  PlaceTextCursor();
}

}  // namespace

void DrawOwedRows() {
  WorkArea& w = wa();
  if (w.OwedFrom == 0) return;
  uint8_t from = w.OwedFrom, to = std::min(w.OwedTo, w.TextHeight);
  w.OwedFrom = w.OwedTo = 0;
  Position p = LineOnRow(from);
  for (int r = from; r <= to; ++r)
    p = drawOrPassRow(uint8_t(r), p);
}

void UpdateScreen() {
  drawPending(true);
}
void FinishScreen() {
  drawPending(false);
}
void UpdateScreenOwing() {
  WorkArea& w = wa();
  PlaceTextCursor();
  // The walk is over long before a key could be seen: it gives way only before it begins.
  if (w.PendingRow > w.TextHeight || KeyWaiting()) return;
  uint8_t first = w.PendingRow, last = w.TextHeight;
  // Every row from first to last but the cursor's.
  uint8_t owedFrom = first == w.CursorRow ? uint8_t(first + 1) : first;
  uint8_t owedTo = last == w.CursorRow ? uint8_t(last - 1) : last;
  // A row past the text's end would be cleared in the text colour. Lines lie further down
  // row by row, so the last row owed is the one to look at; counted from the cursor's row
  // when the window follows the cursor, as that is nearer.
  if (w.SelectedColour != uint8_t(Colour::Text) && owedFrom <= owedTo) {
    bool fromCursor = w.ScreenOutput && w.CursorRow <= owedTo;
    Position p = fromCursor ? w.CurrentLine : w.TopLine;
    for (int r = fromCursor ? w.CursorRow : 1; r < owedTo && p < w.textEnd(); ++r)
      p = NextLineStart(p).value_or(w.textEnd());
    if (p >= w.textEnd()) SelectColour(Colour::Text);
  }
  if (owedFrom <= owedTo) {
    w.OwedFrom = w.OwedFrom == 0 ? owedFrom : std::min(w.OwedFrom, owedFrom);
    w.OwedTo = std::max(w.OwedTo, owedTo);
  }
  w.PendingRow = uint8_t(last + 1);
  PlaceTextCursor();
}

void RedrawRows(uint8_t first, uint8_t last) {
  WorkArea& w = wa();
  last = std::min(last, w.TextHeight);
  Position p = LineOnRow(first);
  for (int r = first; r <= last; ++r) {
    if (r == w.CursorRow && (w.EditState & kLineLoaded)) {
      DrawCursorLine();
      p = NextLineStart(p).value_or(w.textEnd());
    } else {
      p = drawRowFromText(uint8_t(r), p);
    }
  }
}

void MarkAllPending() {
  WorkArea& w = wa();
  w.PendingRow = 1;
  w.OwedFrom = w.OwedTo = 0;
}

void DrawCursorLine() {
  WorkArea& w = wa();
  PlaceCursor(w.CursorRow, 0);
  drawFromLineBuffer(w.leftColumn(), 0);
}

void RedrawAll() {
  DrawCursorLine();
  MarkAllPending();
}

void DrawCursorLineTail() {
  WorkArea& w = wa();
  PlaceCursor(w.CursorRow, w.CursorScreenColumn);
  w.DrawRow = w.CursorRow;
  drawFromLineBuffer(w.CursorColumn, w.CursorScreenColumn);
}

void ScrollTextUp() {
  DrawOwedRows();
  PlaceCursor(1, 0);
  SelectColour(Colour::Text);
  RemoveScreenRow();
}

void ShowCursorColumn() {
  WorkArea& w = wa();
  Column c = w.CursorColumn;
  int width = w.TextWidth;
  if (c < w.leftColumn()) {
    w.setLeftColumn(c);
    w.CursorScreenColumn = 0;
    RedrawAll();
  } else if (c - w.leftColumn() < width) {
    w.CursorScreenColumn = uint8_t(c - w.leftColumn());
  } else {
    w.setLeftColumn(c - width + 1);
    w.CursorScreenColumn = uint8_t(width - 1);
    RedrawAll();
  }
}

namespace {

constexpr int kMaxScrollLines = 2;   // a step of up to two lines scrolls the rows it keeps
constexpr int kCountableRows = 256;  // a row count the CursorRow byte can hold

// The cursor's line lies above the window: it becomes the top line, and the rows it
// keeps move down when it is one or two lines up.
void scrollBack() {
  WorkArea& w = wa();
  // Counted forward, as stepping back misses the second line after a bare LF first line;
  // only as far as the choice below needs.
  int d = 0;
  for (Position p = w.CurrentLine; p < w.TopLine && d <= kMaxScrollLines; ++d) {
    auto next = NextLineStart(p);
    if (!next) break;
    p = *next;
  }
  w.TopLine = w.CurrentLine;
  w.CursorRow = 1;
  w.CursorRowStale = true;
  if (d >= w.TextHeight || d > kMaxScrollLines) {
    MarkAllPending();
    return;
  }
  DrawOwedRows();
  PlaceCursor(1, 0);
  for (int i = 0; i < d; ++i) {
    SelectColour(Colour::Text);
    OpenScreenRow();
  }
  if (d == kMaxScrollLines) MarkAllPending();
}

// The row the cursor's line would have, counted from the line at p on row r (the top
// line being row 1).
uint16_t rowOfCurrentLine(Position p = wa().TopLine, uint16_t r = 1) {
  WorkArea& w = wa();
  while (p < w.CurrentLine) {
    auto next = NextLineStart(p);
    if (!next) break;
    p = *next;
    ++r;
  }
  return r;
}

// The cursor's line lies r rows down, just below the window: the window scrolls forward
// until it stands on row H - 1. False when the distance asks for a jump instead.
bool scrollForward(uint16_t r) {
  WorkArea& w = wa();
  uint8_t height = w.TextHeight;
  if (r == height && w.LineStepFlag) {
    // A one-line step: the new bottom row is drawn at once.
    w.CursorRow = uint8_t(height - 1);
    if (w.PendingRow != 1 && w.PendingRow != 2 && w.PendingRow != height + 1) w.PendingRow -= 2;
    w.TopLine = NextLineStart(w.TopLine).value_or(w.TopLine);
    ScrollTextUp();
    w.DrawRow = height;
    DrawTextRow(LineOnRow(height));
    return true;
  }
  uint16_t n = uint16_t(r - height + 1);
  if (n > kMaxScrollLines || r - height >= height || r >= kCountableRows || w.PendingRow <= n)
    return false;
  w.PendingRow = uint8_t(w.PendingRow - n);
  for (int i = 0; i < n; ++i) {
    w.TopLine = NextLineStart(w.TopLine).value_or(w.TopLine);
    ScrollTextUp();
  }
  w.CursorRow = uint8_t(height - 1);
  return true;
}

// The cursor's line lies r rows down, far below the window: the window is drawn afresh
// with that line on row H - 1 (row 1 in a window of one row).
void jumpDown(uint16_t r) {
  WorkArea& w = wa();
  int row = std::max(w.TextHeight - 1, 1);
  for (int i = r - row; i > 0; --i)
    w.TopLine = NextLineStart(w.TopLine).value_or(w.TopLine);
  MarkAllPending();
  w.CursorRowStale = true;
  w.CursorRow = uint8_t(row);
}

// The cursor's line, below the top line, lies r rows down.
void showRow(uint16_t r) {
  WorkArea& w = wa();
  if (r < w.TextHeight && r < kCountableRows) {
    w.CursorRow = uint8_t(r);
  } else if (!scrollForward(r)) {
    jumpDown(r);
  }
}

}  // namespace

void ShowCursorLine() {
  WorkArea& w = wa();
  if (!w.ScreenOutput) return;
  if (w.TopLine < w.textStart()) w.TopLine = w.textStart();
  if (w.CurrentLine == w.TopLine) {
    w.CursorRow = 1;
  } else if (w.CurrentLine < w.TopLine) {
    scrollBack();
  } else {
    showRow(rowOfCurrentLine());
  }
}

void ShowCursorLineBelow(Position from) {
  WorkArea& w = wa();
  if (w.ScreenOutput) showRow(rowOfCurrentLine(from, w.CursorRow));
}

void UpdateStatusLine() {
  WorkArea& w = wa();
  if (KeyWaiting()) return;
  SelectColour(Colour::Status);
  auto label = [](uint8_t column, const char* text) {
    PlaceCursor(0, column);
    PutText(text);
  };
  if (!w.StatusDrawn) {
    w.StatusDrawn = true;
    w.ShownLine = Position(0);  // none
    w.ShownColumn = 0;
    PlaceCursor(0, 0);
    ClearRow();
    uint8_t width = w.TextWidth;
    const char* name = reinterpret_cast<const char*>(w.Control.FileNameBuffer.address());
    if (width >= 55 && name && name[0]) {
      PlaceCursor(0, 42);
      // Host names outgrow DOS's: the name stops at the row's end instead of wrapping into the
      // text.
      int room = width + 1 - 42;
      auto put = [&room](uint8_t c) {
        if (room-- > 0) PutChar(c);
      };
      put(UpperCase(uint8_t(name[0])));
      if (name[1]) {
        put(uint8_t(name[1]));
        const char* base = std::strrchr(name, '\\');
        for (const char* c = base ? base + 1 : name + 2; *c; ++c)
          put(UpperCase(uint8_t(*c)));
      }
    }
    label(6, "Line ");
    label(16, "Col ");
    uint16_t modes = w.Control.ModeFlags;
    if (modes & kInsertMode) label(24, "Insert");
    if (width >= 36) {
      if (modes & kAutoIndent) label(31, "Indent");
      if ((modes & kTabMode) && width >= 40) label(38, "Tab");
    }
  }
  uint8_t column = uint8_t(w.LeftColumn + w.CursorScreenColumn + 1);
  if (column != w.ShownColumn) {
    w.ShownColumn = column;
    PlaceCursor(0, 20);
    SelectColour(Colour::Status);
    PutDecimalField(column, 3);
  }
  if (w.CurrentLine == w.ShownLine) {
    PlaceTextCursor();
    return;
  }
  PlaceTextCursor();
  if (KeyWaiting()) return;
  uint16_t count = 0;
  for (Position p = w.textStart(); p < w.CurrentLine; ++p) {
    if (w.at(p) != kLineFeed) continue;
    if (++count % 256 == 0 && KeyWaiting()) return;
  }
  PlaceCursor(0, 11);
  SelectColour(Colour::Status);
  PutDecimalField(uint16_t(count + 1), 5);
  w.ShownLine = w.CurrentLine;
  PlaceTextCursor();
}

}  // namespace core
