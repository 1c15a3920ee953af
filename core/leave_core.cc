#include "core/leave_core.h"

#include <algorithm>

#include "core/console_services.h"
#include "core/cursor_commands.h"
#include "core/display.h"
#include "core/text_buffer.h"

namespace core {

void LeaveCore(int16_t exitCode) {
  WorkArea& w = wa();
  w.ScreenOutput = true;
  FinishScreen();
  UpdateStatusLine();
  // A line that finds no room stays in the LineBuffer; the save takes it from there.
  if (LineFits()) StoreLine();
  w.ConsoleWindow = w.SavedConsoleWindow;
  SetCursor(uint8_t(w.ConsoleWindow.bottom - w.ConsoleWindow.top), 0);
  SelectColour(Colour::Text);
  --w.Control.TextLength;
  w.at(w.textEnd()) = kEndOfFileByte;
  // Within the stored text also when the cursor's line stayed in the LineBuffer.
  w.Control.CursorOffset = uint16_t(std::min(CursorPosition(), w.textEnd()) - w.textStart());
  throw LeaveSignal{exitCode};
}

void AbandonCommand() {
  throw AbandonSignal{};
}

}  // namespace core
