#include "core/error_navigation.h"

#include <algorithm>

#include "core/console_services.h"
#include "core/cursor_commands.h"
#include "core/display.h"
#include "core/prompt_line.h"
#include "core/text_buffer.h"

namespace core {
namespace {

constexpr uint16_t kNoList = 0xFFFF;

// One 6-byte entry: Valid, ErrorOffset and ErrorNumber (little-endian words), reserved.
struct Entry {
  uint8_t* bytes;
  bool valid() const { return bytes[0] == 1; }
  uint16_t offset() const { return uint16_t(bytes[1] | bytes[2] << 8); }
  void setOffset(uint16_t v) {
    bytes[1] = uint8_t(v);
    bytes[2] = uint8_t(v >> 8);
  }
  uint16_t number() const { return uint16_t(bytes[3] | bytes[4] << 8); }
  Entry next() const { return {bytes + 6}; }
};

uint8_t* firstEntry() {
  const FarPtr& list = wa().Control.ErrorList;
  if (list.offset == kNoList || !list.segment) return nullptr;
  return list.address();
}

void reportNone() {
  FinishAndOpenPromptRow();
  SayMessage("*** No Errors Found");
  WaitForEscape();
}

void goTo(Entry e) {
  WorkArea& w = wa();
  uint32_t target = uint32_t(w.textStart()) + e.offset();
  GotoPosition(Position(std::min<uint32_t>(target, w.textEnd() - 1u)));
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
  uint8_t* first = firstEntry();
  return first && first[0] == 1 ? first : nullptr;
}

}  // namespace

void PreviousError() {
  uint16_t cursor;
  uint8_t* first = start(cursor);
  if (!first) return reportNone();
  Entry found{nullptr};
  for (Entry e{first}; e.valid() && e.offset() < cursor; e = e.next())
    found = e;
  if (!found.bytes) return reportNone();
  goTo(found);
}

void NextError() {
  uint16_t cursor;
  uint8_t* first = start(cursor);
  if (!first) return reportNone();
  Entry e{first};
  if (cursor == 0 && e.offset() == 0) return goTo(e);
  for (; e.valid(); e = e.next())
    if (e.offset() > cursor) return goTo(e);
  reportNone();
}

void AdjustErrorList(Position p, int n) {
  uint8_t* first = firstEntry();
  if (!first) return;
  uint16_t q = uint16_t(p - wa().textStart());
  for (Entry e{first}; e.valid(); e = e.next()) {
    if (e.offset() <= q) continue;
    int moved = e.offset() + n;
    e.setOffset(uint16_t(std::max(moved, 0)));
  }
}

}  // namespace core
