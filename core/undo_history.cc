#include "core/undo_history.h"

#include <algorithm>
#include <cstring>

#include "core/command_table.h"
#include "core/display.h"
#include "core/text_buffer.h"
#include "core/work_area.h"
#include "platform/pc/pc.h"

namespace core {
namespace {

// What a step puts back besides the text.
struct Marks {
  Place cursor;
  Position blockBegin, blockEnd;
  Position marker[4];
  bool shown;
};

struct Step {
  Position at;                    // the first byte the step changed
  uint16_t oldLength, newLength;  // of the changed middle before and after the step
  uint32_t stored;                // where the store keeps the middle that is not in the text
  uint32_t serial;                // names the text the step leaves
  Marks before, after;
};

// Undo steps fill the step array and the store from the front, the oldest first; redo
// steps fill both from the back, the next to redo nearest the middle. An undo step keeps
// its old middle, a redo step its new one: the other is in the text.
struct History {
  Step steps[kHistorySteps];
  uint8_t store[kHistoryBytes];
  uint8_t copy[0x10000];  // the text as the last step left it, at its own positions
  Position copyEnd;
  uint8_t* copyAt(Position p) { return copy + p.offset(); }
  int undoCount, redoCount, dropped;
  uint32_t undoTop, redoBottom;
  Marks pending;  // the state the running step started from
  bool fresh;     // no copy taken yet
  bool changed;   // a command has changed the text since the last step
  bool typing;    // a typing run is going on, on typingLine
  Position typingLine;
  uint64_t lastKeyMs;
  uint32_t lastSerial, baseSerial, savedSerial;  // baseSerial names the text of no undo step
};

History history;  // zero until first used, so it costs no memory before

// How many of n bytes two ranges agree on from their start, and from their end. Every
// command compares the whole text, so blocks are compared with memcmp first.
constexpr uint32_t kCompareBlock = 64;
uint32_t sameFromStart(const uint8_t* a, const uint8_t* b, uint32_t n) {
  uint32_t same = 0;
  while (n - same >= kCompareBlock && std::memcmp(a + same, b + same, kCompareBlock) == 0)
    same += kCompareBlock;
  while (same < n && a[same] == b[same])
    ++same;
  return same;
}
uint32_t sameFromEnd(const uint8_t* aEnd, const uint8_t* bEnd, uint32_t n) {
  uint32_t same = 0;
  while (n - same >= kCompareBlock &&
         std::memcmp(aEnd - same - kCompareBlock, bEnd - same - kCompareBlock, kCompareBlock) == 0)
    same += kCompareBlock;
  while (same < n && aEnd[-1 - int(same)] == bEnd[-1 - int(same)])
    ++same;
  return same;
}

// The text as StoreLine would leave it, without storing: up to three runs of bytes.
struct TextView {
  struct Span {
    const uint8_t* bytes;
    uint32_t length;
  } spans[3];
  int count = 0;
  uint32_t length = 0;
  int lineChange = 0;  // of the loaded line's length when stored
  uint8_t image[kLineColumns + 1];

  TextView() {
    WorkArea& w = wa();
    Position start = w.textStart(), end = w.textEnd();
    if (!(w.EditState & kLineLoaded)) {
      add(&w.at(start), end - start);
      return;
    }
    int imageLength = LineImage(ContentEnd(), image);
    lineChange = imageLength - w.LoadedLength;
    Position rest = w.CurrentLine + w.LoadedLength;
    add(&w.at(start), w.CurrentLine - start);
    add(image, uint32_t(imageLength));
    add(&w.at(rest), end - rest);
  }
  void add(const uint8_t* bytes, uint32_t n) {
    spans[count++] = {bytes, n};
    length += n;
  }
  // The number of bytes the view and old agree on from the start.
  uint32_t commonPrefix(const uint8_t* old, uint32_t oldLength) const {
    uint32_t done = 0;
    for (int i = 0; i < count; ++i) {
      uint32_t n = std::min(spans[i].length, oldLength - done);
      uint32_t same = sameFromStart(spans[i].bytes, old + done, n);
      done += same;
      if (same < spans[i].length) break;
    }
    return done;
  }
  // The number of bytes, at most limit, that the view and old agree on from the end.
  uint32_t commonSuffix(const uint8_t* old, uint32_t oldLength, uint32_t limit) const {
    uint32_t done = 0;
    for (int i = count - 1; i >= 0 && done < limit; --i) {
      uint32_t n = std::min(spans[i].length, limit - done);
      uint32_t same = sameFromEnd(spans[i].bytes + spans[i].length, old + oldLength - done, n);
      done += same;
      if (same < spans[i].length) break;
    }
    return done;
  }
  void copyOut(uint32_t from, uint32_t n, uint8_t* out) const {
    for (int i = 0; i < count && n; ++i) {
      if (from >= spans[i].length) {
        from -= spans[i].length;
        continue;
      }
      uint32_t take = std::min(n, spans[i].length - from);
      std::memcpy(out, spans[i].bytes + from, take);
      out += take;
      n -= take;
      from = 0;
    }
  }
};

// Where the copy and a view of the text differ: a middle between a common start and end.
struct Difference {
  uint32_t prefix = 0, oldLength = 0, newLength = 0;  // of the copy's middle and the view's
  bool none() const { return oldLength == 0 && newLength == 0; }
  // A view position taken to the copy: behind the middle it moves by the change in length,
  // inside it goes to the middle's start.
  Position toCopy(Position t) const {
    uint32_t offset = uint32_t(t - wa().textStart());
    if (offset <= prefix) return t;
    if (offset >= prefix + newLength) return t + int(oldLength) - int(newLength);
    return wa().textStart() + int(prefix);
  }
};

Difference compare(const TextView& view) {
  History& h = history;
  Position start = wa().textStart();
  const uint8_t* old = h.copyAt(start);
  uint32_t oldLength = h.copyEnd - start;
  Difference d;
  d.prefix = view.commonPrefix(old, oldLength);
  if (d.prefix == oldLength && d.prefix == view.length) return d;
  uint32_t suffix = view.commonSuffix(old, oldLength, std::min(oldLength, view.length) - d.prefix);
  d.oldLength = oldLength - d.prefix - suffix;
  d.newLength = view.length - d.prefix - suffix;
  return d;
}

// The cursor, block and markers as the view holds them, at positions of the copy.
Marks capture(const TextView& view, const Difference& d) {
  WorkArea& w = wa();
  bool loaded = w.EditState & kLineLoaded;
  Column endColumn = loaded ? ContentEnd() : Column(0);
  auto stored = [&](Position t) {
    return d.toCopy(loaded ? ShiftedPosition(t, w.CurrentLine, view.lineChange) : t);
  };
  auto storedMark = [&](Column lineMark, Position mark) {
    return d.toCopy(loaded ? StoredMark(lineMark, mark, endColumn, view.lineChange) : mark);
  };
  Marks m{};
  m.cursor = {d.toCopy(w.CurrentLine), w.CursorColumn};
  m.blockBegin = storedMark(w.LineBlockBegin, w.blockBegin());
  m.blockEnd = storedMark(w.LineBlockEnd, w.blockEnd());
  for (int i = 0; i < 4; ++i)
    m.marker[i] = stored(w.Marker[i]);
  m.shown = w.Control.ModeFlags & kBlockShown;
  return m;
}

uint32_t currentSerial() {
  History& h = history;
  return h.undoCount ? h.steps[h.undoCount - 1].serial : h.baseSerial;
}

Step& nextRedo() {
  return history.steps[kHistorySteps - history.redoCount];
}

void dropOldestUndo() {
  History& h = history;
  uint32_t n = h.steps[0].oldLength;
  h.baseSerial = h.steps[0].serial;
  std::memmove(h.store, h.store + n, h.undoTop - n);
  h.undoTop -= n;
  std::memmove(h.steps, h.steps + 1, size_t(h.undoCount - 1) * sizeof(Step));
  --h.undoCount;
  for (int i = 0; i < h.undoCount; ++i)
    h.steps[i].stored -= n;
  ++h.dropped;
}

void dropFarthestRedo() {
  History& h = history;
  uint32_t n = h.steps[kHistorySteps - 1].newLength;
  std::memmove(h.store + h.redoBottom + n, h.store + h.redoBottom,
               kHistoryBytes - n - h.redoBottom);
  h.redoBottom += n;
  Step* first = &nextRedo();
  std::memmove(first + 1, first, size_t(h.redoCount - 1) * sizeof(Step));
  --h.redoCount;
  for (Step* s = &nextRedo(); s < h.steps + kHistorySteps; ++s)
    s->stored += n;
  ++h.dropped;
}

// Frees need bytes between the two halves of the store, the oldest steps going first;
// the step about to move (the last undo or the next redo) stays.
void makeRoom(uint32_t need, int keepUndo, int keepRedo) {
  History& h = history;
  while (h.redoBottom - h.undoTop < need) {
    if (h.undoCount > keepUndo)
      dropOldestUndo();
    else if (h.redoCount > keepRedo)
      dropFarthestRedo();
    else
      break;  // cannot happen: one step's two middles fit in the store
  }
}

// Records what changed since the copy was taken as one step and brings the copy up to
// date, when a command changed the text. What only loading and storing lines did (blanks
// at a line's end dropped, a CR added) waits for the next change and goes with it.
// Either way the marks as they stand, at the copy's positions, become the next step's
// before.
void seal(const TextView& view) {
  History& h = history;
  Difference d = compare(view);
  bool changed = h.changed;
  h.changed = false;
  if (d.none() || !changed) {
    h.pending = capture(view, d);
    return;
  }
  Step s{};
  s.at = wa().textStart() + int(d.prefix);
  s.oldLength = uint16_t(d.oldLength);
  s.newLength = uint16_t(d.newLength);
  s.before = h.pending;
  s.after = capture(view, {});
  h.redoCount = 0;  // a new change ends what could be redone
  h.redoBottom = kHistoryBytes;
  if (h.undoCount == kHistorySteps) dropOldestUndo();
  makeRoom(s.oldLength, 0, 0);
  s.stored = h.undoTop;
  std::memcpy(h.store + h.undoTop, h.copyAt(s.at), s.oldLength);
  h.undoTop += s.oldLength;
  s.serial = ++h.lastSerial;
  h.steps[h.undoCount++] = s;
  uint32_t suffix = h.copyEnd - s.at - s.oldLength;
  std::memmove(h.copyAt(s.at) + s.newLength, h.copyAt(s.at) + s.oldLength, suffix);
  view.copyOut(d.prefix, s.newLength, h.copyAt(s.at));
  h.copyEnd = wa().textStart() + int(view.length);
  h.pending = s.after;
}

void sealAndNote() {
  History& h = history;
  seal(TextView());
  h.typing = false;
}

// Makes the text the copy, dropping the LineBuffer: the copy holds its changes.
void takeCopy() {
  History& h = history;
  WorkArea& w = wa();
  w.EditState &= uint8_t(~kLineLoaded);
  TextView text;
  Difference d = compare(text);
  Position at = w.textStart() + int(d.prefix);
  if (d.oldLength != d.newLength) ResizeText(at, int(d.oldLength) - int(d.newLength));
  std::memcpy(&w.at(at), h.copyAt(at), d.oldLength);
}

// Puts back what a step's side holds and brings the cursor's line into view.
void restore(const Marks& m) {
  History& h = history;
  WorkArea& w = wa();
  Position last = w.textEnd() - 1;
  w.setBlockBegin(std::min(m.blockBegin, w.textEnd()));
  w.setBlockEnd(std::min(m.blockEnd, w.textEnd()));
  for (int i = 0; i < 4; ++i)
    w.Marker[i] = std::min(m.marker[i], w.textEnd());
  w.Control.ModeFlags =
      uint16_t(m.shown ? w.Control.ModeFlags | kBlockShown : w.Control.ModeFlags & ~kBlockShown);
  if (currentSerial() == h.savedSerial)
    w.Control.ChangeFlags &= uint16_t(~kTextChanged);
  else
    w.Control.ChangeFlags |= kTextChanged;
  // The window's top may have moved into a changed middle.
  w.TopLine = LineStartOf(std::min(w.TopLine, last));
  w.CurrentLine = LineStartOf(std::min(m.cursor.line, last));
  MarkAllPending();
  ShowCursorLine();
  EnsureLineLoaded();
  w.CursorColumn = std::min(m.cursor.column, kLastCursorColumn);
  ShowCursorColumn();
  h.pending = capture(TextView(), {});
  h.typing = false;
}

// Swaps the copy's middle of m bytes at `at` with the k bytes at store + r, the store having
// room above them for m - k more: the copy then holds the k bytes, the store at r the m.
void swapMiddles(Position at, uint32_t m, uint32_t r, uint32_t k) {
  History& h = history;
  uint8_t* c = h.copyAt(at);
  uint8_t* s = h.store + r;
  std::swap_ranges(c, c + std::min(m, k), s);
  uint32_t tail = h.copyEnd - at - m;
  if (m < k) {
    std::memmove(c + k, c + m, tail);
    std::memcpy(c + m, s + m, k - m);
  } else if (m > k) {
    std::memcpy(s + k, c + k, m - k);
    std::memmove(c + k, c + m, tail);
  }
  h.copyEnd = h.copyEnd + int(k) - int(m);
}

// Exchanges the middle a step keeps with the middle in the copy, Undo handing the copy the
// old middle and Redo the new one, and makes the text the copy. Without room in the text
// for the result it changes nothing.
void exchange(bool undo) {
  History& h = history;
  WorkArea& w = wa();
  const Step& next = undo ? h.steps[h.undoCount - 1] : nextRedo();
  uint32_t inCopy = undo ? next.newLength : next.oldLength;
  uint32_t kept = undo ? next.oldLength : next.newLength;
  RequireRoom(h.copyEnd - w.textEnd() + int(kept) - int(inCopy));
  makeRoom(inCopy > kept ? inCopy - kept : 0, undo ? 1 : 0, undo ? 0 : 1);
  Step s = undo ? h.steps[h.undoCount - 1] : nextRedo();
  // The step's bytes lie at the gap's lower side, so the middle they swap with can grow
  // into it; an undo step's are there already.
  uint32_t r = undo ? s.stored : h.undoTop;
  if (!undo) std::memmove(h.store + r, h.store + s.stored, kept);
  swapMiddles(s.at, inCopy, r, kept);
  if (undo) {
    --h.undoCount;
    h.undoTop = r;
    h.redoBottom -= inCopy;
    std::memmove(h.store + h.redoBottom, h.store + r, inCopy);
    s.stored = h.redoBottom;
    ++h.redoCount;
    nextRedo() = s;
  } else {
    --h.redoCount;
    h.redoBottom = s.stored + kept;
    s.stored = r;
    h.undoTop = r + inCopy;
    h.steps[h.undoCount++] = s;
  }
  takeCopy();
  restore(undo ? s.before : s.after);
}

}  // namespace

void ResetHistory() {
  History& h = history;
  h.fresh = true;
  h.changed = h.typing = false;
  h.undoCount = h.redoCount = h.dropped = 0;
  h.undoTop = 0;
  h.redoBottom = kHistoryBytes;
  h.lastSerial = h.baseSerial = h.savedSerial = 0;
}

void EnterHistory() {
  History& h = history;
  WorkArea& w = wa();
  if (h.fresh) {
    h.fresh = false;
    std::memcpy(h.copyAt(w.textStart()), &w.at(w.textStart()), size_t(w.textEnd() - w.textStart()));
    h.copyEnd = w.textEnd();
  }
  sealAndNote();
  if (!(w.Control.ChangeFlags & kTextChanged)) h.savedSerial = currentSerial();
}

void NoteTextChanged() {
  history.changed = true;
}

void BeginCommand(StepKind kind) {
  History& h = history;
  WorkArea& w = wa();
  uint64_t now = pc::machine().clock().milliseconds();
  bool goesOn = kind == StepKind::Typing && h.typing && w.CurrentLine == h.typingLine &&
                now - h.lastKeyMs <= kTypingPauseMs;
  h.lastKeyMs = now;
  if (goesOn) return;
  SealStep();
  h.typing = kind == StepKind::Typing;
  h.typingLine = w.CurrentLine;
}

void SealStep() {
  if (!history.fresh) sealAndNote();
}

StepKind StepKindOf(uint16_t handler) {
  switch (handler) {
    case SlotOf("DeleteChar"):
    case SlotOf("DeleteCharLeft"):
    case SlotOf("LiteralChar"):
      return StepKind::Typing;
    default:
      return StepKind::Command;
  }
}

int UndoSteps() {
  return history.undoCount;
}
int RedoSteps() {
  return history.redoCount;
}
int DroppedSteps() {
  return history.dropped;
}
uint32_t HistoryBytes() {
  return history.undoTop + (kHistoryBytes - history.redoBottom);
}

void Undo() {
  if (history.undoCount) exchange(true);
}

void Redo() {
  if (history.redoCount) exchange(false);
}

}  // namespace core
