// The WorkArea: the whole state of the editing core, at the start of one block that the
// host lends it, with the text behind it at offset 05F5h. Every text position is a 16-bit
// offset into this block.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/control_block.h"

namespace core {

// The bytes that end lines and texts: a line ends in CR LF, a saved text in DOS's
// end-of-file byte.
constexpr uint8_t kCarriageReturn = 0x0D, kLineFeed = 0x0A, kEndOfFileByte = 0x1A;

using Position = uint16_t;         // an offset into the WorkArea
constexpr int kLineColumns = 250;  // LineBuffer columns 0 to 249
constexpr int kLastCursorColumn = 248;
constexpr uint8_t kTabFill = 0x00;  // the cells behind a tab in the LineBuffer

// A remembered cursor: the start of its line and its LineBuffer column.
struct Place {
  Position line;
  uint16_t column;
};

// A prompt field keeps the last answer: maximum length, length, text and NUL.
template <int Maximum>
struct PromptField {
  uint8_t maximum;
  uint8_t length;
  uint8_t text[Maximum + 1];
};

struct Cell {
  uint8_t character, attribute;
};

// The console window, 0-based screen coordinates, inclusive.
struct ConsoleRect {
  uint8_t left, top, right, bottom;
};

enum EditStateBit : uint8_t { kMessageShown = 1, kLineLoaded = 2 };
enum LineBlockFlag : uint8_t { kBeginInLine = 1, kEndInLine = 2 };

// LineBlockBegin and LineBlockEnd hold a LineBuffer column, or one of these two.
constexpr int16_t kBeforeThisLine = -1;
constexpr int16_t kAfterThisLine = 0x7FFF;
constexpr bool IsColumn(int16_t mark) {
  return mark >= 0 && mark < kLineColumns;
}

constexpr uint8_t kNoScanCode = 0xFF;

struct WorkArea {
  // Copies of the host's records, taken on every entry.
  ControlBlock Control;
  EditorSettings Settings;
  DisplaySettings Display;
  void* HostContext;  // handed back to the host's callbacks

  Position SearchUpperLimit, SearchLowerLimit;
  uint16_t TabStartColumn;
  Position TopLine;
  Position ShownLine;
  uint16_t LineDrawEnd;
  Position SearchPosition;
  uint16_t RepeatCount;
  uint8_t LeftColumn;
  uint8_t LineBlockFlags;
  uint8_t CursorRow;
  uint8_t CursorScreenColumn;
  uint8_t RowFromLineBuffer;  // FFh while a row is drawn from the LineBuffer
  uint8_t SearchOptions;
  uint8_t LineStepFlag;
  uint8_t EchoWidth, StatusDrawn, ShownColumn;
  uint8_t EditState;
  uint8_t LoadedLength;
  uint8_t PendingRow;
  uint8_t ScreenOutput;
  uint8_t CursorRowStale;
  int16_t LineBlockBegin, LineBlockEnd;
  Position CurrentLine;
  uint16_t CursorColumn;
  Place PreviousPosition, EarlierPosition;
  uint8_t KeySequence[1 + 3];  // count, then the keys typed so far
  PromptField<30> FindText;
  PromptField<30> ReplaceText;
  PromptField<10> OptionsText;
  PromptField<64> BlockFileName;
  Position InsertPosition;
  int16_t BlockDelta;
  const uint8_t* DelimiterSet;
  Position ReadGapEnd;
  uint8_t WordRightPastEnd;
  // A line start that a command comes back to after stores in front of it (ScrollUp, SmartTab).
  Position HeldLine;
  // Window rows walked as drawn but not drawn (first and last; 0 when none), see
  // UpdateScreenOwing.
  uint8_t OwedFrom, OwedTo;
  uint8_t FirstKey;
  ConsoleRect SavedConsoleWindow;
  uint8_t LineBuffer[kLineColumns];
  uint8_t LineEnd[2];  // 0Dh 0Ah behind the LineBuffer
  uint8_t TextWidth, TextHeight;
  uint16_t WindowVideoOffset;
  uint8_t DrawRow;
  char FullFileName[64];
  Position Marker[4];
  Cell RowBuffer[81];

  // Console and video state.
  uint8_t PendingScanCode;
  uint8_t LockState;
  ConsoleRect ConsoleWindow;
  uint8_t ActiveMode;
  uint8_t ActivePalette[4];
  uint8_t SelectedColour;
  uint8_t CurrentAttribute;
  uint16_t VideoSegment;
  uint8_t BytesPerRow;
  uint8_t RetraceWait;
  char NumberBuffer[8];
  // The display as VideoSetUp found it: its rows and the mode its width suited. When the
  // BIOS reports others, the screen has changed size and the window follows it.
  uint8_t ScreenRows;
  uint8_t DisplayModeSeen;

  uint8_t* bytes() { return reinterpret_cast<uint8_t*>(this); }
  uint8_t& at(Position p) { return bytes()[p]; }
  Position textStart() const { return Control.TextStart.offset; }
  Position textEnd() const { return Control.TextLength; }  // inside the core: a position
  Position textLimit() const { return Control.TextLimit; }
};

static_assert(sizeof(WorkArea) <= kTextOffset, "the core's state must fit in front of the text");
static_assert(std::is_trivially_copyable_v<WorkArea>);

// Calls f on each of the positions that follow every insertion and deletion in the text.
template <class F>
void ForEachTrackedPosition(WorkArea& w, F&& f) {
  f(w.Control.BlockBegin);
  f(w.Control.BlockEnd);
  for (Position& marker : w.Marker)
    f(marker);
  f(w.TopLine);
  f(w.CurrentLine);
  f(w.PreviousPosition.line);
  f(w.EarlierPosition.line);
  f(w.SearchUpperLimit);
  f(w.SearchLowerLimit);
  f(w.HeldLine);
}

// The WorkArea of the most recent entry call; the core's routines all work on it.
// Inline, since nearly every routine asks for it in its inner loops.
extern WorkArea* currentWorkArea;
inline WorkArea& wa() {
  return *currentWorkArea;
}
void SetWorkArea(WorkArea* area);

}  // namespace core
