#include "core/prompt_line.h"

#include <algorithm>

#include "core/command_table.h"
#include "core/console_services.h"
#include "core/display.h"
#include "core/key_reading.h"
#include "core/leave_core.h"

namespace core {
namespace {

constexpr uint8_t kCtrlU = 0x15;
constexpr uint8_t kCtrlR = 0x12;

// A byte below 20h takes two cells, as ^ and a letter.
void showCharacter(uint8_t c) {
  SelectColour(Colour::Text);
  if (c < 0x20) {
    ShowChar('^');
    ShowChar(uint8_t(c + 0x40));
  } else {
    ShowChar(c);
  }
}

// Edits a field on the prompt row. An answer too wide for the row runs on over the
// text rows below it. Those rows are pending from the first wrap on, so that an exit
// key, which leaves the core from inside the prompt, has them drawn as it finishes the
// screen; Enter and Ctrl-U draw them again at once.
struct FieldEditor {
  AnyPromptField field;
  uint8_t end;
  uint8_t row = CursorRowInWindow();  // the prompt row
  uint8_t lowestRow = row;            // the lowest row the answer has reached
  uint8_t pendingBefore = 0;          // PendingRow before the first wrap

  uint8_t* text() { return field.text; }
  uint8_t& cursor() { return field.length; }

  void show(uint8_t c) {
    showCharacter(c);
    uint8_t now = CursorRowInWindow();
    if (now <= lowestRow) return;
    WorkArea& w = wa();
    if (lowestRow == row) pendingBefore = w.PendingRow;
    lowestRow = now;
    w.PendingRow = std::min<uint8_t>(w.PendingRow, uint8_t(row + 1));
    if (w.CursorRow > row && w.CursorRow <= lowestRow) w.CursorRowStale = true;
  }
  void restoreRows() {
    WorkArea& w = wa();
    if (lowestRow == row) return;
    uint8_t cursorRow = CursorRowInWindow(), cursorColumn = CursorColumnInWindow();
    uint8_t drawRow = w.DrawRow, colour = w.SelectedColour;
    RedrawRows(uint8_t(row + 1), lowestRow);
    SetCursor(cursorRow, cursorColumn);
    w.DrawRow = drawRow;
    SelectColour(Colour(colour));
    w.PendingRow = pendingBefore;
    lowestRow = row;
  }

  bool stepBack() {
    if (cursor() == 0) return false;
    --cursor();
    int cells = text()[cursor()] < 0x20 ? 2 : 1;
    SelectColour(Colour::Status);
    for (int i = 0; i < cells; ++i)
      EraseCellBack();
    return true;
  }
  void stepBackToStart() {
    while (stepBack()) {
    }
  }
  void showToEnd() {
    while (cursor() < end)
      show(text()[cursor()++]);
  }
  void type(uint8_t c) {
    WorkArea& w = wa();
    if (w.FirstKey) {
      stepBackToStart();
      w.FirstKey = false;
    }
    if (cursor() >= field.maximum) return;
    text()[cursor()] = c;
    show(c);
    ++cursor();
    if (cursor() > end) end = cursor();
  }
};

}  // namespace

void OpenPromptRow() {
  DrawOwedRows();
  wa().StatusDrawn = false;
  PlaceCursor(0, 0);
  SelectColour(Colour::Text);
  ClearRow();
  PlaceCursor(0, 0);
  SelectColour(Colour::Status);
}

void FinishAndOpenPromptRow() {
  FinishScreen();
  OpenPromptRow();
}

void Say(const char* text) {
  SelectColour(Colour::Status);
  PutText(text);
}

void SayMessage(const char* text) {
  SelectColour(Colour::Message);
  PutText(text);
}

void SayPlain(const char* text) {
  PutText(text);
}

void SayMarked(const uint8_t* text) {
  for (; *text; ++text) {
    if (*text < 0x80) {
      SelectColour(Colour::Status);
      PutChar(*text);
    } else {
      SelectColour(Colour::Text);
      if (*text != 0x80) PutChar(uint8_t(*text - 0x80));
    }
  }
}

bool ConfirmYesNo() {
  SayPlain(" (Y/N)? ");
  for (;;) {
    uint8_t c = UpperCase(ReadKeyboard());
    if (c == 'Y' || c == 'N') {
      PutChar(c);
      return c == 'Y';
    }
  }
}

void WaitForEscape() {
  SayPlain(". Press <ESC>");
  while (ReadKeyboard() != 0x1B) {
  }
}

void CheckInterrupt(uint8_t key) {
  if (key != kCtrlU) return;
  FinishAndOpenPromptRow();
  SayMessage("*** INTERRUPTED");
  WaitForEscape();
  AbandonCommand();
}

void PromptInput(AnyPromptField field) {
  WorkArea& w = wa();
  w.FirstKey = true;
  Say(": ");
  FieldEditor editor{field, field.length};
  field.length = 0;
  editor.showToEnd();
  for (;;) {
    w.ScreenOutput = false;
    Command command = ReadCommand();
    w.ScreenOutput = true;
    if (command.kind == Command::Character) {
      editor.type(command.value);
      continue;
    }
    if (command.kind == Command::Paste) {  // an answer is one line: the first one is typed
      for (char c : PastedText()) {
        if (c == '\r') break;
        editor.type(uint8_t(c));
      }
      continue;
    }
    if (command.kind == Command::Nothing) {
      if (w.KeySequence[1] == kCtrlU) editor.restoreRows();
      CheckInterrupt(w.KeySequence[1]);
      continue;
    }
    bool firstKey = w.FirstKey;
    w.FirstKey = false;
    switch (command.value) {
      case SlotOf("NewLine"):
        field.text[field.length] = 0;
        editor.restoreRows();
        return;
      case SlotOf("CharRight"):
        if (field.length < editor.end) editor.show(field.text[field.length++]);
        break;
      case SlotOf("WordRight"):
        editor.showToEnd();
        break;
      case SlotOf("WordLeft"):
        editor.stepBackToStart();
        break;
      case SlotOf("LiteralChar"):
        w.FirstKey = firstKey;
        editor.type(ReadKeyboard());
        break;
      case SlotOf("CharLeft"):
      case SlotOf("DeleteCharLeft"):
      case SlotOf("MarkBlockBegin"):
        editor.stepBack();
        break;
      default:
        if (w.KeySequence[1] == kCtrlR) editor.showToEnd();
    }
  }
}

}  // namespace core
