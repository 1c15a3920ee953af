#include "core/command_loop.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/command_table.h"
#include "core/console_services.h"
#include "core/cursor_commands.h"
#include "core/display.h"
#include "core/edit_commands.h"
#include "core/error_navigation.h"
#include "core/install_area.h"
#include "core/text_buffer.h"
#include "core/work_area.h"

namespace core {
namespace {

uint8_t fold(uint8_t key) {
  key = UpperCase(key);
  return key >= 'A' && key <= 'Z' ? uint8_t(key - 0x40) : key;
}

}  // namespace

void EnterEdit() {
  WorkArea& w = wa();
  // The line end behind the text: its CR counts as text, its LF is the sentinel.
  w.at(w.textEnd()) = 0x0D;
  w.at(Position(w.textEnd() + 1)) = 0x0A;
  ++w.Control.TextLength;
  w.DelimiterSet = delimiterSet();
  if (w.Control.ModeFlags & kResumeEdit) return;
  w.StatusDrawn = 0;
  MarkAllPending();
  SetEditWindow();
  // Added as 32 bits: a large offset must land at the text's end, not wrap to before its start.
  GotoPosition(
      Position(std::min<uint32_t>(uint32_t(w.textStart()) + w.Control.CursorOffset, w.textEnd())));
  if (w.Control.ModeFlags & kStartAtError) NextError();
}

namespace {

void onePass() {
  WorkArea& w = wa();
  // The cursor never rests on a tab's fill.
  for (;;) {
    EnsureLineLoaded();
    if (w.LineBuffer[w.CursorColumn] != kTabFill) break;
    // The last cursor column has nothing to its right: back onto the tab instead.
    if (w.CursorColumn >= kLastCursorColumn) {
      CharLeft();
      break;
    }
    CharRight();
  }
  UpdateScreen();
  if (w.EditState & kMessageShown) {
    w.EditState &= uint8_t(~kMessageShown);
    WaitForKey();
  }
  if (w.EchoWidth) {
    PlaceCursor(0, 0);
    SelectColour(2);
    for (int i = 0; i < w.EchoWidth; ++i)
      PutChar(' ');
    w.EchoWidth = 0;
  }
  UpdateStatusLine();
  Command command = ReadCommand();
  if (command.kind == Command::Character) {
    InsertChar(command.value);
  } else if (command.kind == Command::Slot) {
    w.EarlierPosition = w.PreviousPosition;
    w.PreviousPosition = {w.CurrentLine, w.CursorColumn};
    RunHandler(handlerOf(command.value));
  }
}

}  // namespace

int16_t CommandLoop() {
  try {
    try {
      EnterEdit();
    } catch (const AbandonSignal&) {
    }
    for (;;) {
      try {
        onePass();
      } catch (const AbandonSignal&) {
      }
    }
  } catch (const LeaveSignal& leave) {
    return leave.exitCode;
  }
}

Command ReadCommand() {
  WorkArea& w = wa();
  uint8_t k = NextKey();
  if (k >= 0x20 && k <= 0x7E) return {Command::Character, k};
  uint8_t* sequence = w.KeySequence;
  sequence[0] = 1;
  sequence[1] = k;
  static const uint8_t kNoExitKeys[] = {0};
  for (;;) {
    const uint8_t* exitKeys = w.Control.ExitKeys ? w.Control.ExitKeys : kNoExitKeys;
    MatchResult result = MatchKeys(exitKeys, sequence);
    if (result.match == Match::Full) LeaveCore(result.index);
    if (result.match == Match::None) {
      result = MatchKeys(primaryKeyTable(), sequence);
      if (result.match == Match::None) result = MatchKeys(secondaryKeyTable(), sequence);
      if (result.match == Match::Full) return {Command::Slot, result.index};
    }
    if (result.match == Match::None) break;
    bool shown = EchoKeys();
    sequence[1 + sequence[0]++] = NextKey();
    if (shown) EchoKeys();
  }
  if (sequence[1] >= 0x20) return {Command::Character, sequence[1]};
  return {Command::Nothing, 0};
}

MatchResult MatchKeys(const uint8_t* table, const uint8_t* sequence) {
  uint8_t m = sequence[0];
  const uint8_t* typed = sequence + 1;
  uint8_t index = 0;
  for (const uint8_t* entry = table; *entry; entry += 1 + *entry, ++index) {
    uint8_t n = entry[0];
    const uint8_t* keys = entry + 1;
    if (n < m) continue;
    bool agree = true;
    for (int j = 0; j < m && agree; ++j) {
      uint8_t s = typed[j];
      if (j >= 1 && keys[j - 1] != 0x00) s = fold(s);
      agree = s == keys[j];
    }
    if (agree) return {n == m ? Match::Full : Match::Partial, index};
  }
  return {Match::None, 0};
}

bool EchoKeys() {
  WorkArea& w = wa();
  if (KeyWaiting()) return false;
  w.EchoWidth = 0;
  PlaceCursor(0, 0);
  SelectColour(1);
  for (int i = 1; i <= w.KeySequence[0]; ++i) {
    uint8_t b = w.KeySequence[i];
    w.EchoWidth += 2;
    if (b < 0x20) {
      ShowChar('^');
      ShowChar(uint8_t(b + 0x40));
    } else {
      ShowChar(b);
    }
  }
  return true;
}

void LeaveCore(int16_t exitCode) {
  WorkArea& w = wa();
  w.ScreenOutput = 0xFF;
  FinishScreen();
  UpdateStatusLine();
  StoreLine();
  w.ConsoleWindow = w.SavedConsoleWindow;
  SetCursor(uint8_t(w.ConsoleWindow.bottom - w.ConsoleWindow.top), 0);
  SelectColour(1);
  --w.Control.TextLength;
  w.at(w.textEnd()) = 0x1A;
  w.Control.CursorOffset = Position(CursorPosition() - w.textStart());
  throw LeaveSignal{exitCode};
}

void AbandonCommand() {
  throw AbandonSignal{};
}

void Done() {
  LeaveCore(-1);
}

void ResetPositions() {
  WorkArea& w = wa();
  Position start = w.textStart();
  w.Control.ChangeFlags = 0;
  w.Control.BlockBegin = w.Control.BlockEnd = start;
  for (Position& marker : w.Marker)
    marker = start;
  w.CurrentLine = w.PreviousPosition.line = w.EarlierPosition.line = w.TopLine = start;
  w.EditState = 0;
}

void InitEditorState() {
  WorkArea& w = wa();
  auto* first = reinterpret_cast<uint8_t*>(&w.SearchUpperLimit);
  auto* last = reinterpret_cast<uint8_t*>(&w.PendingScanCode);
  std::memset(first, 0, size_t(last - first));
  w.PendingRow = 1;
  w.LoadedLength = 1;
  w.ScreenOutput = 0xFF;
  w.CursorRowStale = 0xFF;
  w.FindText.maximum = 30;
  w.ReplaceText.maximum = 30;
  w.OptionsText.maximum = 10;
  w.BlockFileName.maximum = 64;
  w.LineEnd[0] = 0x0D;
  w.LineEnd[1] = 0x0A;
  std::memset(w.LineBuffer, ' ', sizeof w.LineBuffer);
  for (Position& marker : w.Marker)
    marker = w.textStart();
  if (w.ActiveMode == 7) {
    w.VideoSegment = 0xB000;
    w.BytesPerRow = 160;
    w.RetraceWait = 0;
  } else {
    w.VideoSegment = 0xB800;
    w.RetraceWait = w.Display.SnowCheck;
    w.BytesPerRow = w.ActiveMode <= 1 ? 80 : 160;
  }
}

bool InsertModeOn() {
  return wa().Control.ModeFlags & kInsertMode;
}
bool AutoIndentOn() {
  return wa().Control.ModeFlags & kAutoIndent;
}
bool TabModeOn() {
  return wa().Control.ModeFlags & kTabMode;
}
bool BlockShown() {
  return wa().Control.ModeFlags & kBlockShown;
}
void ShowBlock() {
  wa().Control.ModeFlags |= kBlockShown;
}
void MarkChanged() {
  wa().Control.ChangeFlags |= kTextChanged;
}

}  // namespace core
