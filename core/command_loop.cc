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
#include "core/prompt_line.h"
#include "core/screen_size.h"
#include "core/text_buffer.h"
#include "core/undo_history.h"
#include "core/work_area.h"

namespace core {

void EnterEdit() {
  WorkArea& w = wa();
  // The line end behind the text: its CR counts as text, its LF is the sentinel.
  w.at(w.textEnd()) = kCarriageReturn;
  w.at(w.textEnd() + 1) = kLineFeed;
  ++w.Control.TextLength;
  EnterHistory();
  w.DelimiterSet = delimiterSet();
  if (w.Control.ModeFlags & kResumeEdit) return;
  w.StatusDrawn = false;
  MarkAllPending();
  SetEditWindow();
  // Added as 32 bits: a large offset must land at the text's end, not wrap to before its start.
  GotoPosition(Position(std::min<uint32_t>(
      uint32_t(w.textStart().offset()) + w.Control.CursorOffset, w.textEnd().offset())));
  if (w.Control.ModeFlags & kStartAtError) NextError();
}

namespace {

void onePass() {
  WorkArea& w = wa();
  // The cursor never rests on a tab's fill.
  for (;;) {
    EnsureLineLoaded();
    if (w.lineAt(w.CursorColumn) != kTabFill) break;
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
    SelectColour(Colour::Status);
    for (int i = 0; i < w.EchoWidth; ++i)
      PutChar(' ');
    w.EchoWidth = 0;
  }
  UpdateStatusLine();
  // A new screen size is followed here, before the keys typed meanwhile: a prompt, question
  // or message open when it came has closed by now.
  if (!WaitForKeyOrResize()) return FollowScreenSize();
  Command command = ReadCommand();
  if (command.kind == Command::Character) {
    BeginCommand(StepKind::Typing);
    InsertChar(command.value);
  } else if (command.kind == Command::Paste) {
    BeginCommand(StepKind::Command);  // the whole paste is one step to undo
    PasteText(PastedText());
  } else if (command.kind == Command::Slot) {
    uint16_t handler = handlerOf(command.value);
    // The help only looks: the position history stays as it was.
    if (handler != SlotOf("Help")) {
      w.EarlierPosition = w.PreviousPosition;
      w.PreviousPosition = {w.CurrentLine, w.CursorColumn};
    }
    BeginCommand(StepKindOf(handler));
    RunHandler(handler);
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

void Done() {
  LeaveCore(-1);
}

namespace {

// Shows a message on the status row also while drawing is off (as during the tab key).
template <class Show>
void showWithDrawingOn(Show&& show) {
  WorkArea& w = wa();
  bool output = w.ScreenOutput;
  w.ScreenOutput = true;
  show();
  w.ScreenOutput = output;
}

}  // namespace

void ReportTextFailure(TextFailure failure) {
  WorkArea& w = wa();
  switch (failure) {
    case TextFailure::OutOfSpace:
      w.ScreenOutput = true;  // shown also from work done with drawing off; the loop draws again
      FinishAndOpenPromptRow();
      SayMessage("ERROR: Out of space");
      WaitForEscape();
      AbandonCommand();
    case TextFailure::LineBroken:
      showWithDrawingOn([] {
        FinishAndOpenPromptRow();
        SayMessage("Line too long - CR inserted");
        WaitForEscape();
      });
      return;
  }
}

void WarnLowSpace(uint16_t freeSpace) {
  showWithDrawingOn([&] {
    OpenPromptRow();
    SayMessage("WARNING: ");
    PutDecimal(freeSpace);
    SayMessage(" byte(s) left");
  });
  wa().EditState |= kMessageShown;
}

void ResetPositions() {
  WorkArea& w = wa();
  Position start = w.textStart();
  w.Control.ChangeFlags = 0;
  w.setBlockBegin(start);
  w.setBlockEnd(start);
  for (Position& marker : w.Marker)
    marker = start;
  w.CurrentLine = w.PreviousPosition.line = w.EarlierPosition.line = w.TopLine = start;
  w.EditState = 0;
}

void InitEditorState() {
  WorkArea& w = wa();
  // Everything starts at zero but the host's records and the console's state, which
  // CoreInit set up first.
  const WorkArea kept = w;
  w = WorkArea{};
  w.Control = kept.Control;
  w.Settings = kept.Settings;
  w.Display = kept.Display;
  w.HostContext = kept.HostContext;
  w.PendingScanCode = kept.PendingScanCode;
  w.LockState = kept.LockState;
  w.ConsoleWindow = kept.ConsoleWindow;
  w.ActiveMode = kept.ActiveMode;
  std::memcpy(w.ActivePalette, kept.ActivePalette, sizeof w.ActivePalette);
  w.SelectedColour = kept.SelectedColour;
  w.CurrentAttribute = kept.CurrentAttribute;
  std::memcpy(w.NumberBuffer, kept.NumberBuffer, sizeof w.NumberBuffer);
  w.ScreenRows = kept.ScreenRows;
  w.DisplayModeSeen = kept.DisplayModeSeen;
  w.PendingRow = 1;
  w.LoadedLength = 1;
  w.ScreenOutput = true;
  w.CursorRowStale = true;
  w.FindText.maximum = 30;
  w.ReplaceText.maximum = 30;
  w.OptionsText.maximum = 10;
  w.BlockFileName.maximum = 64;
  w.LineEnd[0] = kCarriageReturn;
  w.LineEnd[1] = kLineFeed;
  std::memset(w.LineBuffer, ' ', sizeof w.LineBuffer);
  for (Position& marker : w.Marker)
    marker = w.textStart();
  SetScreenGeometry();
}

}  // namespace core
