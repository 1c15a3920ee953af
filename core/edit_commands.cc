#include "core/edit_commands.h"

#include <algorithm>
#include <cstring>

#include "core/console_services.h"
#include "core/control_block.h"
#include "core/cursor_commands.h"
#include "core/display.h"
#include "core/install_area.h"
#include "core/key_reading.h"
#include "core/mode_flags.h"
#include "core/text_buffer.h"

namespace core {
namespace {

constexpr Column kLastContentColumn = kLastCursorColumn - 1;

// The LineBuffer and its block columns as they were, for an insertion that is refused.
struct LineSnapshot {
  uint8_t line[kLineColumns];
  Column begin, end;

  LineSnapshot() {
    const WorkArea& w = wa();
    std::memcpy(line, w.LineBuffer, kLineColumns);
    begin = w.LineBlockBegin;
    end = w.LineBlockEnd;
  }
  void restore() const {
    WorkArea& w = wa();
    std::memcpy(w.LineBuffer, line, kLineColumns);
    w.LineBlockBegin = begin;
    w.LineBlockEnd = end;
  }
};

// Opens n columns at column; false as soon as content would be pushed past column 247.
bool openColumns(Column column, int n) {
  for (; n > 0; --n) {
    if (wa().lineAt(kLastContentColumn) != ' ') return false;
    InsertColumn(column);
  }
  return true;
}

void InsertLineBreak(Position p) {
  WorkArea& w = wa();
  ResizeText(p, 2);
  w.at(p) = kCarriageReturn;
  w.at(p + 1) = kLineFeed;
}

// Breaks the line at the cursor, or at the end of its content when the cursor stands
// beyond it, and opens a blank screen row at row.
void SplitLine(uint8_t row) {
  WorkArea& w = wa();
  StoreLine();
  InsertLineBreak(ColumnToPosition(std::min(w.CursorColumn, ContentEnd())));
  PlaceCursor(row, w.CursorScreenColumn);
  SelectColour(Colour::Text);
  OpenScreenRow();
}

// The cursor's screen row goes; the rows below move up and row H is drawn afresh.
void RemoveCursorRow() {
  WorkArea& w = wa();
  SelectColour(Colour::Text);
  PlaceCursor(w.CursorRow, 0);
  RemoveScreenRow();
  PlaceCursor(w.TextHeight, 0);
  DrawTextRow(LineOnRow(w.TextHeight));
}

// With the cursor beyond the content: the next line is appended at the cursor column.
void JoinNextLine() {
  WorkArea& w = wa();
  StoreLine(w.CursorColumn);
  auto next = NextLineStart(w.CurrentLine);
  if (!next) {
    EnsureLineLoaded();
    return;
  }
  ResizeText(*next - 2, -2);
  RemoveCursorRow();
  EnsureLineLoaded();
}

// SmartTab looks at the lines around the cursor unseen, with blank and NUL as the only
// word delimiters; however it ends, drawing and the delimiter set come back.
struct UnseenLookAround {
  const uint8_t* delimiters;
  UnseenLookAround() : delimiters(wa().DelimiterSet) {
    wa().ScreenOutput = false;
    wa().DelimiterSet = whitespaceSet();
  }
  ~UnseenLookAround() {
    wa().DelimiterSet = delimiters;
    wa().ScreenOutput = true;
  }
  UnseenLookAround(const UnseenLookAround&) = delete;
  UnseenLookAround& operator=(const UnseenLookAround&) = delete;
};

// Moves the cursor to the start of the next word of the line above (TabStartColumn
// keeps where it stood); in insert mode the text from there moves along with it.
void SmartTab() {
  WorkArea& w = wa();
  auto previous = PrevLineStart(w.CurrentLine);
  if (!previous) return;
  uint8_t row = w.CursorRow;
  w.TabStartColumn = w.CursorColumn;
  {
    UnseenLookAround unseen;
    StoreLine();
    // Lines stored on the way may change length in front of it: it is tracked.
    w.HeldLine = w.CurrentLine;
    w.CurrentLine = *previous;
    LoadLine();
    WordRight();
    w.CurrentLine = w.HeldLine;
    w.CursorRow = row;
    LoadLine();
  }
  // A line broken on the way as too long moves the cursor's line down a row.
  ShowCursorLine();
  Column start = w.TabStartColumn, target = w.CursorColumn;
  if (InsertModeOn() && target > start) {
    LineSnapshot before;
    bool opened = openColumns(start, target - start);
    if (opened) std::fill(&w.lineAt(start), &w.lineAt(target), uint8_t(' '));
    if (!opened || !RetabLine()) {
      before.restore();
      w.CursorColumn = start;
      ShowCursorColumn();
      Beep();
    }
  }
  DrawCursorLine();
}

void toggleMode(uint16_t bit) {
  WorkArea& w = wa();
  w.StatusDrawn = false;
  w.Control.ModeFlags ^= bit;
}

}  // namespace

void InsertChar(uint8_t b) {
  WorkArea& w = wa();
  MarkChanged();
  Column c = w.CursorColumn;
  if (c >= kLastCursorColumn) {
    Beep();
    return;
  }
  // Content never passes column 247: an insertion that would push it there is refused.
  LineSnapshot before;
  bool opened = !InsertModeOn() || openColumns(c, 1);
  if (opened) w.lineAt(c) = b;
  if (!opened || !RetabLine()) {
    before.restore();
    Beep();
    return;
  }
  w.CursorColumn = c + 1;
  ShowCursorColumn();
}

void NewLine() {
  WorkArea& w = wa();
  if (!InsertModeOn()) {
    LineDown();
    LineStart();
    return;
  }
  MarkChanged();
  SplitLine(uint8_t(w.CursorRow + 1));
  EnsureLineLoaded();
  StoreLine();
  Position firstPart = w.CurrentLine;
  w.CurrentLine = *NextLineStart(w.CurrentLine);
  w.CursorColumn = Column(0);
  ShowCursorColumn();
  ShowCursorLine();
  EnsureLineLoaded();
  PlaceTextCursor();
  // A first part indented with blanks is followed; one indented with a TAB is not.
  uint8_t first = w.at(firstPart);
  if (AutoIndentOn() && (first == ' ' || first == 0x00)) SmartTab();
}

void InsertLine() {
  WorkArea& w = wa();
  MarkChanged();
  SplitLine(w.CursorRow);
  PlaceCursor(uint8_t(w.CursorRow + 1), 0);
  DrawTextRow(*NextLineStart(w.CurrentLine));
}

void DeleteLine() {
  WorkArea& w = wa();
  MarkChanged();
  w.CursorColumn = Column(0);
  ShowCursorColumn();
  DeleteToLineEnd();
  StoreLine();
  auto next = NextLineStart(w.CurrentLine);
  if (!next) {  // the last line is emptied, never removed
    EnsureLineLoaded();
    return;
  }
  ResizeText(w.CurrentLine, -int(*next - w.CurrentLine));
  RemoveCursorRow();
  EnsureLineLoaded();
}

void DeleteToLineEnd() {
  WorkArea& w = wa();
  MarkChanged();
  for (Column* mark : {&w.LineBlockBegin, &w.LineBlockEnd})
    if (IsColumn(*mark) && *mark > w.CursorColumn) *mark = w.CursorColumn;
  std::fill(&w.lineAt(w.CursorColumn), w.LineBuffer + kLineColumns, uint8_t(' '));
  RetabLine();
}

void DeleteWord() {
  WorkArea& w = wa();
  MarkChanged();
  Column c = w.CursorColumn, last = LastNonBlank();
  if (c > last) {
    JoinNextLine();
    return;
  }
  if (w.lineAt(c) == ' ') {
    while (w.lineAt(c) == ' ')
      DeleteColumn(c);
  } else if (IsDelimiter(c)) {
    DeleteColumn(c);
  } else {
    // The word goes; the delimiter after it stays.
    for (int n = last - c + 1; n > 0 && !IsDelimiter(c); --n)
      DeleteColumn(c);
  }
  ShowCursorColumn();
  RetabLine();
}

void DeleteChar() {
  MarkChanged();
  DeleteColumn(wa().CursorColumn);
  ShowCursorColumn();
  RetabLine();
}

void DeleteCharLeft() {
  WorkArea& w = wa();
  MarkChanged();
  if (w.CursorColumn == Column(0)) {
    if (!PrevLineStart(w.CurrentLine)) return;
    LineUp();
    LineEnd();
    DeleteWord();  // joins, the cursor being at the end of the content
    return;
  }
  // Over a tab the whole tab goes, fill and all.
  Column c = w.CursorColumn - 1;
  while (c > Column(0) && w.lineAt(c) == kTabFill)
    DeleteColumn(c--);
  w.CursorColumn = c;
  DeleteColumn(c);
  ShowCursorColumn();
  RetabLine();
}

void Tab() {
  MarkChanged();
  if (TabModeOn())
    InsertChar(0x09);
  else
    SmartTab();
}

void ToggleInsert() {
  toggleMode(kInsertMode);
}
void ToggleAutoIndent() {
  toggleMode(kAutoIndent);
}
void ToggleTabMode() {
  toggleMode(kTabMode);
}

void RestoreLine() {
  MarkChanged();
  if (LoadLine()) DrawCursorLine();
}

void LiteralChar() {
  EchoKeys();
  uint8_t b = NextKey();
  if (b == ' ') return;
  // A key without a character code inserts nothing; its scan code is read and goes too,
  // so that it is not taken for a command or a character of its own.
  if (b == 0x00) {
    NextKey();
    return;
  }
  InsertChar(b);
}

void PasteText(std::string_view text) {
  WorkArea& w = wa();
  MarkChanged();
  if (text.empty()) return;
  // Blanks up to a cursor beyond the content come first, so the text lands at the cursor.
  Column endColumn = std::max(ContentEnd(), w.CursorColumn);
  // All or nothing: the room is known before the line is stored.
  RequireRoom(StoredGrowth(endColumn) + LengthInText(text));
  StoreLine(endColumn);
  Position at = ColumnToPosition(w.CursorColumn);
  Position behind = at + LengthInText(text);
  // A block mark at the cursor goes behind the text, as it does for typed characters.
  bool beginFollows = w.blockBegin() == at, endFollows = w.blockEnd() == at;
  InsertText(at, text);
  if (beginFollows) w.setBlockBegin(behind);
  if (endFollows) w.setBlockEnd(behind);
  GotoPosition(behind);
  RedrawAll();
}

}  // namespace core
