#include "core/edit_commands.h"

#include <cstring>

#include "core/command_loop.h"
#include "core/console_services.h"
#include "core/display.h"
#include "core/text_buffer.h"

namespace core {

void InsertChar(uint8_t b) {
  WorkArea& w = wa();
  MarkChanged();
  int c = w.CursorColumn;
  if (c >= kLastCursorColumn) {
    Beep();
    return;
  }
  // Content never passes column 247: an insertion that would push it there is refused.
  uint8_t saved[kLineColumns];
  std::memcpy(saved, w.LineBuffer, kLineColumns);
  int16_t savedBegin = w.LineBlockBegin, savedEnd = w.LineBlockEnd;
  if (InsertModeOn()) {
    if (w.LineBuffer[kLastCursorColumn - 1] != ' ') {
      Beep();
      return;
    }
    InsertColumn(c);
  }
  w.LineBuffer[c] = b;
  if (!RetabLine()) {
    std::memcpy(w.LineBuffer, saved, kLineColumns);
    w.LineBlockBegin = savedBegin;
    w.LineBlockEnd = savedEnd;
    Beep();
    return;
  }
  w.CursorColumn = uint16_t(c + 1);
  ShowCursorColumn();
}

}  // namespace core
