/*
 * Both commands store the cursor's line, then compare the cursor's offset with the host's entries
 * in list order. The chosen entry moves the cursor and its message goes on the prompt row; without
 * one, a notice waits for Escape.
 */
#include "core/error_navigation.h"

#include <algorithm>

#include "core/console_services.h"
#include "core/cursor_commands.h"
#include "core/display.h"
#include "core/error_list.h"
#include "core/prompt_line.h"
#include "core/text_buffer.h"

namespace core {
namespace {

void reportNone() {
  FinishAndOpenPromptRow();
  SayMessage("*** No Errors Found");
  WaitForEscape();
}

void goTo(ErrorEntry e) {
  WorkArea& w = wa();
  uint32_t target = uint32_t(w.textStart().offset()) + e.offset();
  // The 32-bit sum cannot wrap, so an offset beyond the text lands just before its end.
  GotoPosition(Position(std::min<uint32_t>(target, (w.textEnd() - 1).offset())));
  FinishAndOpenPromptRow();
  SayMessage("Error ");
  PutDecimal(e.number());
  SayMessage(": ");
  if (w.Control.ErrorTextProc) SayMessage(w.Control.ErrorTextProc(w.HostContext, e.number()));
  w.EditState |= kMessageShown;
}

// The common start: the line stored, the cursor's offset, and the list if it has entries.
uint8_t* start(uint16_t& cursorOffset) {
  StoreLine();
  cursorOffset = uint16_t(CursorPosition() - wa().textStart());
  uint8_t* first = FirstErrorEntry();
  return first && first[0] == 1 ? first : nullptr;
}

}  // namespace

void PreviousError() {
  uint16_t cursor;
  uint8_t* first = start(cursor);
  if (!first) return reportNone();
  ErrorEntry found{nullptr};
  // Stops at the first entry not before the cursor, so offsets must ascend: of 5, 9, 20 with the
  // cursor at 9, 5 is found.
  for (ErrorEntry e{first}; e.valid() && e.offset() < cursor; e = e.next())
    found = e;
  if (!found.bytes) return reportNone();
  goTo(found);
}

void NextError() {
  uint16_t cursor;
  uint8_t* first = start(cursor);
  if (!first) return reportNone();
  ErrorEntry e{first};
  // The strict comparison below would pass over an entry at offset 0.
  if (cursor == 0 && e.offset() == 0) return goTo(e);
  for (; e.valid(); e = e.next())
    if (e.offset() > cursor) return goTo(e);
  reportNone();
}

}  // namespace core
