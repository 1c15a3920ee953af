#include "core/text_snapshot.h"

#include "core/core_entries.h"
#include "core/text_buffer.h"
#include "core/work_area.h"

namespace core {

std::string SnapshotText(const ControlBlock& host) {
  WorkArea& w = *reinterpret_cast<WorkArea*>(host.WorkAreaSegment);
  // The text from start to end, without the line end the command loop appends; the
  // byte at end is that line end's CR, the closing 1Ah or the NUL.
  Position start(host.TextStart.offset);
  Position end = start + host.TextLength;
  if (InsideEntry()) {  // only CoreEdit waits for keys, and its text has the line end
    start = w.textStart();
    end = w.textEnd() - 1;
  }
  const char* bytes = reinterpret_cast<const char*>(w.bytes());
  auto at = [bytes](Position p) { return bytes + p.offset(); };
  std::string text;
  if (w.EditState & kLineLoaded) {
    // What StoreLine would make of the line: its content and a CR in place of the
    // bytes it was loaded from.
    text.assign(at(start), at(w.CurrentLine));
    uint8_t image[kLineColumns + 1];
    text.append(reinterpret_cast<const char*>(image), std::size_t(LineImage(ContentEnd(), image)));
    Position after = w.CurrentLine + w.LoadedLength;
    if (after <= end) text.append(at(after), at(end) + 1);
  } else {
    text.assign(at(start), at(end) + 1);
  }
  text.pop_back();  // the appended line end's CR
  return text;
}

bool TextChanged(const ControlBlock& host) {
  if (InsideEntry()) return wa().Control.ChangeFlags & kTextChanged;
  return host.ChangeFlags & kTextChanged;
}

}  // namespace core
