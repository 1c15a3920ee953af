// The WorkArea: the whole state of the editing core, at the start of one block that the
// host lends it, with the text behind it at offset 05F5h. Every text position is a 16-bit
// offset into this block.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/byte_flag.h"
#include "core/control_block.h"
#include "core/units.h"

namespace core {

// The bytes that end lines and texts: a line ends in CR LF, a saved text in DOS's
// end-of-file byte.
constexpr uint8_t kCarriageReturn = 0x0D, kLineFeed = 0x0A, kEndOfFileByte = 0x1A;

constexpr int kLineColumns = 250;  // LineBuffer columns 0 to 249
constexpr Column kLastCursorColumn{248};
constexpr uint8_t kTabFill = 0x00;  // the cells behind a tab in the LineBuffer

// A remembered cursor: the start of its line and its LineBuffer column.
struct Place {
  Position line;
  Column column;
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
constexpr Column kBeforeThisLine{-1};
constexpr Column kAfterThisLine{0x7FFF};
constexpr bool IsColumn(Column mark) {
  return mark >= Column(0) && mark < Column(kLineColumns);
}

constexpr uint8_t kNoScanCode = 0xFF;

struct WorkArea {
  // Copies of the host's records, taken on every entry.
  ControlBlock Control;
  EditorSettings Settings;
  DisplaySettings Display;
  void* HostContext;  // handed back to the host's callbacks

  // Search.
  Position SearchUpperLimit, SearchLowerLimit;  // the range a search may cover

  // The window, the loaded line and the loop; the layout puts search state among them.
  Column TabStartColumn;                // cursor column where a smart tab began
  Position TopLine;                     // the line on the window's first text row
  Position ShownLine;                   // the line whose number the status line shows
  Column LineDrawEnd;                   // the LineBuffer column the cursor row was drawn to
  Position SearchPosition;              // where the search goes on
  uint16_t RepeatCount;                 // the find options' count of occurrences
  uint8_t LeftColumn;                   // the first LineBuffer column the window shows
  uint8_t LineBlockFlags;               // LineBlockFlag bits: a block mark lies in the loaded line
  uint8_t CursorRow;                    // window row of the cursor, 1 to H - 1
  uint8_t CursorScreenColumn;           // window column of the cursor
  ByteFlag RowFromLineBuffer;           // while a row is drawn from the LineBuffer
  uint8_t SearchOptions;                // the options of the last find
  ByteFlag LineStepFlag;                // while a one-line step brings the cursor line into view
  uint8_t EchoWidth;                    // the start of the status row the echo covers
  ByteFlag StatusDrawn;                 // the status line's fixed part is on the screen
  uint8_t ShownColumn;                  // the column number shown, 0 when none
  uint8_t EditState;                    // EditStateBit bits
  uint8_t LoadedLength;                 // text bytes of the loaded line, its CR included
  uint8_t PendingRow;                   // first window row still to be redrawn
  ByteFlag ScreenOutput;                // drawing on; clear: nothing is shown
  ByteFlag CursorRowStale;              // the next LoadLine redraws the cursor row
  Column LineBlockBegin, LineBlockEnd;  // the block marks as loaded-line columns

  // The cursor.
  Position CurrentLine;                     // the start of the cursor's line
  Column CursorColumn;                      // the cursor as a LineBuffer column
  Place PreviousPosition, EarlierPosition;  // before the last command, and the one before
  uint8_t KeySequence[1 + 3];               // count, then the keys typed so far

  // Prompts: each field keeps its last answer.
  PromptField<30> FindText;       // the search string
  PromptField<30> ReplaceText;    // the replacement
  PromptField<10> OptionsText;    // the find options
  PromptField<64> BlockFileName;  // the block file's name as typed

  // Blocks and words.
  Position InsertPosition;      // where a block copy, move or read goes
  int16_t BlockDelta;           // the block's begin less its end: its length, negated
  const uint8_t* DelimiterSet;  // the word delimiters of the InstallArea
  Position ReadGapEnd;          // the end of the room a block read opened
  ByteFlag WordRightPastEnd;    // WordRight began past the line's content
  // A line start that a command comes back to after stores in front of it (ScrollUp, SmartTab).
  Position HeldLine;
  // Window rows walked as drawn but not drawn (first and last; 0 when none), see
  // UpdateScreenOwing.
  uint8_t OwedFrom, OwedTo;

  // The prompt row and the LineBuffer.
  ByteFlag FirstKey;                 // no key typed at the prompt yet
  ConsoleRect SavedConsoleWindow;    // the host's window, given back by LeaveCore
  uint8_t LineBuffer[kLineColumns];  // the cursor's line with its tabs expanded
  uint8_t LineEnd[2];                // 0Dh 0Ah behind the LineBuffer

  // Drawing.
  uint8_t TextWidth, TextHeight;  // W and H, the window's text columns and rows
  uint16_t WindowVideoOffset;     // screen memory offset of the window's corner
  uint8_t DrawRow;                // the window row being drawn
  char FullFileName[64];          // the block file's qualified name
  Position Marker[4];             // the four place markers
  Cell RowBuffer[81];             // a row composed before it is copied to the screen

  // Console and video state, set up by CoreInit before the editor's state; the editor's
  // fresh start (InitEditorState) keeps it.
  uint8_t PendingScanCode;    // the scan code of an extended key, still to deliver
  uint8_t LockState;          // the shift-lock bits last reported to the host
  ConsoleRect ConsoleWindow;  // the console window output stays in
  uint8_t ActiveMode;         // the video mode
  uint8_t ActivePalette[4];   // the mode's four colours
  uint8_t SelectedColour;     // the colour selected, 1 to 4
  uint8_t CurrentAttribute;   // its attribute
  uint16_t VideoSegment;      // screen memory: B000h or B800h
  uint8_t BytesPerRow;        // 80 or 160
  ByteFlag RetraceWait;       // each store waits for the retrace
  char NumberBuffer[8];       // a number written as text
  // The display as VideoSetUp found it: its rows and the mode its width suited. When the
  // BIOS reports others, the screen has changed size and the window follows it.
  uint8_t ScreenRows;
  uint8_t DisplayModeSeen;

  uint8_t* bytes() { return reinterpret_cast<uint8_t*>(this); }
  uint8_t& at(Position p) { return bytes()[p.offset()]; }
  uint8_t& lineAt(Column c) { return LineBuffer[c.index()]; }
  Column leftColumn() const { return Column(LeftColumn); }
  void setLeftColumn(Column c) { LeftColumn = uint8_t(c.index()); }
  // The ControlBlock's text and block, which inside the core are positions.
  Position textStart() const { return Position(Control.TextStart.offset); }
  Position textEnd() const { return Position(Control.TextLength); }
  Position textLimit() const { return Position(Control.TextLimit); }
  Position blockBegin() const { return Position(Control.BlockBegin); }
  Position blockEnd() const { return Position(Control.BlockEnd); }
  void setTextEnd(Position p) { Control.TextLength = p.offset(); }
  void setBlockBegin(Position p) { Control.BlockBegin = p.offset(); }
  void setBlockEnd(Position p) { Control.BlockEnd = p.offset(); }
};

static_assert(sizeof(WorkArea) <= kTextOffset, "the core's state must fit in front of the text");
static_assert(std::is_trivially_copyable_v<WorkArea>);
// The fields keep the order of the design's WorkArea; the CR LF stands right behind the
// LineBuffer, where a line's walk past its last column finds it.
static_assert(
    InOrder({offsetof(WorkArea, Control),           offsetof(WorkArea, Settings),
             offsetof(WorkArea, Display),           offsetof(WorkArea, HostContext),
             offsetof(WorkArea, SearchUpperLimit),  offsetof(WorkArea, SearchLowerLimit),
             offsetof(WorkArea, TabStartColumn),    offsetof(WorkArea, TopLine),
             offsetof(WorkArea, ShownLine),         offsetof(WorkArea, LineDrawEnd),
             offsetof(WorkArea, SearchPosition),    offsetof(WorkArea, RepeatCount),
             offsetof(WorkArea, LeftColumn),        offsetof(WorkArea, LineBlockFlags),
             offsetof(WorkArea, CursorRow),         offsetof(WorkArea, CursorScreenColumn),
             offsetof(WorkArea, RowFromLineBuffer), offsetof(WorkArea, SearchOptions),
             offsetof(WorkArea, LineStepFlag),      offsetof(WorkArea, EchoWidth),
             offsetof(WorkArea, StatusDrawn),       offsetof(WorkArea, ShownColumn),
             offsetof(WorkArea, EditState),         offsetof(WorkArea, LoadedLength),
             offsetof(WorkArea, PendingRow),        offsetof(WorkArea, ScreenOutput),
             offsetof(WorkArea, CursorRowStale),    offsetof(WorkArea, LineBlockBegin),
             offsetof(WorkArea, LineBlockEnd),      offsetof(WorkArea, CurrentLine),
             offsetof(WorkArea, CursorColumn),      offsetof(WorkArea, PreviousPosition),
             offsetof(WorkArea, EarlierPosition),   offsetof(WorkArea, KeySequence),
             offsetof(WorkArea, FindText),          offsetof(WorkArea, ReplaceText),
             offsetof(WorkArea, OptionsText),       offsetof(WorkArea, BlockFileName),
             offsetof(WorkArea, InsertPosition),    offsetof(WorkArea, BlockDelta),
             offsetof(WorkArea, DelimiterSet),      offsetof(WorkArea, ReadGapEnd),
             offsetof(WorkArea, WordRightPastEnd),  offsetof(WorkArea, HeldLine),
             offsetof(WorkArea, OwedFrom),          offsetof(WorkArea, OwedTo),
             offsetof(WorkArea, FirstKey),          offsetof(WorkArea, SavedConsoleWindow),
             offsetof(WorkArea, LineBuffer),        offsetof(WorkArea, LineEnd),
             offsetof(WorkArea, TextWidth),         offsetof(WorkArea, TextHeight),
             offsetof(WorkArea, WindowVideoOffset), offsetof(WorkArea, DrawRow),
             offsetof(WorkArea, FullFileName),      offsetof(WorkArea, Marker),
             offsetof(WorkArea, RowBuffer),         offsetof(WorkArea, PendingScanCode),
             offsetof(WorkArea, LockState),         offsetof(WorkArea, ConsoleWindow),
             offsetof(WorkArea, ActiveMode),        offsetof(WorkArea, ActivePalette),
             offsetof(WorkArea, SelectedColour),    offsetof(WorkArea, CurrentAttribute),
             offsetof(WorkArea, VideoSegment),      offsetof(WorkArea, BytesPerRow),
             offsetof(WorkArea, RetraceWait),       offsetof(WorkArea, NumberBuffer),
             offsetof(WorkArea, ScreenRows),        offsetof(WorkArea, DisplayModeSeen)}));
static_assert(offsetof(WorkArea, LineEnd) == offsetof(WorkArea, LineBuffer) + kLineColumns);

// Calls f on each of the positions that follow every insertion and deletion in the text.
template <class F>
void ForEachTrackedPosition(WorkArea& w, F&& f) {
  Position blockBegin = w.blockBegin(), blockEnd = w.blockEnd();
  f(blockBegin);
  f(blockEnd);
  w.setBlockBegin(blockBegin);
  w.setBlockEnd(blockEnd);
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
