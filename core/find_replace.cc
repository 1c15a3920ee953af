#include "core/find_replace.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "core/console_services.h"
#include "core/cursor_commands.h"
#include "core/display.h"
#include "core/key_reading.h"
#include "core/mode_flags.h"
#include "core/prompt_line.h"
#include "core/text_buffer.h"
#include "core/work_area.h"

namespace core {
namespace {

// SearchOptions bits; the letters that set them are in parseOptions.
enum SearchOption : uint8_t {
  kWholeWords = 0x01,
  kNoQuery = 0x02,
  kIgnoreCase = 0x04,
  kGlobal = 0x08,
  kBackwards = 0x10,
  kLocal = 0x20,
  kSoundAlike = 0x40,
  kReplaceMode = 0x80,
};

// CharClassTable: flags in the high nibble, the sound code in the low one.
constexpr uint8_t kLetter = 0x10, kCapital = 0x20, kDigit = 0x40, kSpace = 0x80;
constexpr uint8_t kSoundCode = 0x0F;
// The sound codes of A to Z, the same for both cases: vowels and H, W, Y have none.
constexpr char kLetterCodes[] = "01230120022455012623010202";

constexpr std::array<uint8_t, 256> kCharClassTable = [] {
  std::array<uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    if (b < 0x20 || b >= 0x80)
      table[b] = 9;
    else if (b == ' ')
      table[b] = kSpace | 8;
    else if (b >= '0' && b <= '9')
      table[b] = kDigit | 7;
    else if (b >= 'A' && b <= 'Z')
      table[b] = uint8_t(kCapital | kLetter | (kLetterCodes[b - 'A'] - '0'));
    else if (b >= 'a' && b <= 'z')
      table[b] = uint8_t(kLetter | (kLetterCodes[b - 'a'] - '0'));
    else
      table[b] = 8;
  }
  return table;
}();
static_assert(kCharClassTable['Q'] == 0x32 && kCharClassTable['q'] == 0x12 &&
              kCharClassTable[0xB0] == 9);

constexpr uint8_t kCtrlY = 0x19;
// Y and N are stored as D9h and CEh so that they stand out from the question.
constexpr uint8_t kReplaceQuestion[] = "Replace (\xD9/\xCE): ";
constexpr uint8_t kAnswerColumn = 15;  // right after the question
constexpr uint16_t kBlinkPause = 100;  // Delay units
constexpr int kPausesPerPlace = 4;

// A match: its first byte and the position one past its last.
struct Occurrence {
  Position first, end;
};

uint8_t soundCode(uint8_t b) {
  return kCharClassTable[b] & kSoundCode;
}
bool isWordByte(uint8_t b) {
  return kCharClassTable[b] & (kLetter | kDigit);
}

// Equal, or the other case of a letter of the pattern.
bool sameLetter(uint8_t wanted, uint8_t b) {
  return b == wanted || ((b ^ wanted) == 0x20 && (kCharClassTable[wanted] & kLetter));
}

// The comparisons give the end of the match that begins at `from`, or none; each fails
// when the text reaches `bound` before the pattern is through.
std::optional<Position> compareBytes(Position from, Position bound, bool ignoreCase) {
  WorkArea& w = wa();
  const auto& pattern = w.FindText;
  Position at = from;
  for (int i = 0; i < pattern.length; ++i, ++at) {
    if (at >= bound) return std::nullopt;
    uint8_t wanted = pattern.text[i], b = w.at(at);
    if (ignoreCase ? !sameLetter(wanted, b) : b != wanted) return std::nullopt;
  }
  return at;
}

// After the first byte, each sound code of the pattern must come next in the text; bytes
// without a code, or with the code matched last, are passed over on both sides and, after
// the last code, still belong to the match.
std::optional<Position> compareSoundAlike(Position from, Position bound) {
  WorkArea& w = wa();
  const auto& pattern = w.FindText;
  if (!sameLetter(pattern.text[0], w.at(from))) return std::nullopt;
  Position at = from + 1;
  uint8_t previous = 0;
  auto passedOver = [&](uint8_t b) { return soundCode(b) == 0 || soundCode(b) == previous; };
  auto skipText = [&] {
    while (at < bound && passedOver(w.at(at)))
      ++at;
  };
  for (int i = 1; i < pattern.length; ++i) {
    if (passedOver(pattern.text[i])) continue;
    uint8_t wanted = soundCode(pattern.text[i]);
    skipText();
    if (at >= bound || soundCode(w.at(at)) != wanted) return std::nullopt;
    ++at;
    previous = wanted;
  }
  skipText();
  return at;
}

// No letter or digit right before or after the match; the search limits count as word
// boundaries.
bool standsAlone(Occurrence o) {
  WorkArea& w = wa();
  if (o.end < w.SearchUpperLimit && isWordByte(w.at(o.end))) return false;
  return !(o.first > w.SearchLowerLimit && isWordByte(w.at(o.first - 1)));
}

// Looks for the search string from SearchPosition towards the end of the range, or its
// start with B; a match moves SearchPosition to its first byte.
std::optional<Occurrence> match() {
  WorkArea& w = wa();
  uint8_t options = w.SearchOptions;
  bool backwards = options & kBackwards;
  int step = backwards ? -1 : 1;
  int candidate = w.SearchPosition.offset() - (backwards ? 1 : 0);
  int last = backwards ? w.SearchLowerLimit.offset() : w.SearchUpperLimit.offset() - 1;
  auto inRange = [&] { return (last - candidate) * step >= 0; };
  if (!inRange()) return std::nullopt;
  const auto& pattern = w.FindText;
  if (pattern.length == 0) return Occurrence{w.SearchPosition, w.SearchPosition};
  // Going backward a match only has to begin in the range; one to be replaced stops
  // short of the final CR, which ends the last line.
  Position finalCr = w.textEnd() - 1;
  Position bound = !backwards ? w.SearchUpperLimit : options & kReplaceMode ? finalCr : w.textEnd();
  for (; inRange(); candidate += step) {
    Position at = Position(candidate);
    if ((w.at(at) ^ pattern.text[0]) & ~0x20) continue;
    std::optional<Position> end = options & kSoundAlike
                                      ? compareSoundAlike(at, bound)
                                      : compareBytes(at, bound, options & kIgnoreCase);
    if (!end) continue;
    Occurrence found{at, *end};
    if (options & (kWholeWords | kSoundAlike) && !standsAlone(found)) continue;
    w.SearchPosition = at;
    return found;
  }
  return std::nullopt;
}

// Where the cursor goes for an occurrence: after it, or on its first byte going backward.
Position returnedPosition(Occurrence o) {
  return wa().SearchOptions & kBackwards ? o.first : o.end;
}

// Letters in either case set their options, digits anywhere make the repeat count, and
// L narrows the range to the block.
void parseOptions() {
  WorkArea& w = wa();
  const auto& typed = w.OptionsText;
  for (int i = 0; i < typed.length; ++i) {
    uint8_t c = UpperCase(typed.text[i]);
    if (c >= '0' && c <= '9') {
      w.RepeatCount = uint16_t(w.RepeatCount * 10 + (c - '0'));
      continue;
    }
    switch (c) {
      case 'W':
        w.SearchOptions |= kWholeWords;
        break;
      case 'N':
        w.SearchOptions |= kNoQuery;
        break;
      case 'U':
        w.SearchOptions |= kIgnoreCase;
        break;
      case 'G':
        w.SearchOptions |= kGlobal;
        break;
      case 'B':
        w.SearchOptions |= kBackwards;
        break;
      case 'S':
        w.SearchOptions |= kSoundAlike;
        break;
      case 'L':
        w.SearchOptions = uint8_t((w.SearchOptions | kLocal) & ~kGlobal);
        w.SearchUpperLimit = w.blockEnd();
        w.SearchLowerLimit = w.blockBegin();
        break;
    }
  }
}

// Nothing types into the cursor's line while a search runs, so a loaded line is the
// text's own: it is let go without a store, which could drop blanks or NULs in front of
// an occurrence and move it.
void releaseLine() {
  wa().EditState &= uint8_t(~kLineLoaded);
}

// Loading a line too long for the LineBuffer puts CR LF in where the loaded part ends,
// and the text behind moves on by `grown`. A byte held right at the break moves too; the
// end of a stretch there does not.
void followBreak(Position& p, int grown, bool byte) {
  WorkArea& w = wa();
  Position breakAt = w.CurrentLine + w.LoadedLength - 1;
  if (grown && (p > breakAt || (byte && p == breakAt))) p += grown;
}

// The CR of the line end that a replacement run's own loading put in last. The run never
// takes it for an occurrence: replacing line ends would join and break one line for ever.
using MadeBreak = std::optional<Position>;

// Notes a break that loading the cursor's line has just made.
void noteBreak(MadeBreak* made, int grown) {
  WorkArea& w = wa();
  if (made && grown) *made = w.CurrentLine + w.LoadedLength - 1;
}

// What a replacement run carries from one occurrence to the next.
struct Run {
  MadeBreak made;
  // The cursor's line was loaded after the last replacement, which left the text before
  // it alone: loading it again would give the same line on the same row.
  bool lineAsLoaded = false;
};

// Puts the cursor on the occurrence (after it, or on it going backward). After a line
// loaded as loading would leave it, an occurrence on that line only moves the column, and
// the row of one below is counted from the cursor's.
Occurrence visit(Occurrence o, MadeBreak* made = nullptr, bool lineAsLoaded = false) {
  WorkArea& w = wa();
  Position at = std::min(returnedPosition(o), Position(w.textEnd() - 1));
  lineAsLoaded = lineAsLoaded && (w.EditState & kLineLoaded);
  if (lineAsLoaded && LineStartOf(at) == w.CurrentLine) {
    GotoLineByte(at - w.CurrentLine);
    return o;
  }
  bool below = lineAsLoaded && at > w.CurrentLine;
  for (;;) {
    Position endBefore = w.textEnd();
    releaseLine();
    if (below)
      GotoPositionBelow(returnedPosition(o));
    else
      GotoPosition(returnedPosition(o));
    below = false;
    int grown = w.textEnd() - endBefore;
    if (!grown) return o;
    noteBreak(made, grown);
    followBreak(o.first, grown, true);
    followBreak(o.end, grown, false);
  }
}

// Where a search leaves the cursor: p as a returned position, which follows a break too.
void land(Position p) {
  visit({p, p});
}

// Four pauses, looking for a key before each; true when one is waiting.
bool keyWithinPauses() {
  for (int i = 0; i < kPausesPerPlace; ++i) {
    if (KeyWaiting()) return true;
    Delay(kBlinkPause);
  }
  return false;
}

// Asks about one replacement while the cursor blinks between the occurrence and the
// question. Ctrl-U abandons the command; Y, y and Ctrl-Y say yes, every other key no.
bool replaceConfirmed() {
  OpenPromptRow();
  SayMarked(kReplaceQuestion);
  for (;;) {
    PlaceTextCursor();
    if (keyWithinPauses()) break;
    PlaceCursor(0, kAnswerColumn);
    if (keyWithinPauses()) break;
  }
  uint8_t key = NextKey();
  CheckInterrupt(key);
  return key == 'Y' || key == 'y' || key == kCtrlY;
}

// Gives the position the next search starts from: going forward, after the replacement.
Position replace(Occurrence o, Run& run) {
  WorkArea& w = wa();
  MadeBreak& made = run.made;
  run.lineAsLoaded = false;
  MarkChanged();
  const auto& replacement = w.ReplaceText;
  releaseLine();
  if (int change = replacement.length - (o.end - o.first)) {
    ResizeText(o.first, change);
    if (made && o.first < *made) *made += change;
  }
  std::memcpy(&w.at(o.first), replacement.text, replacement.length);
  // A replaced LF may have joined the cursor's line to the one before it.
  if (Position line = LineStartOf(w.CurrentLine); line != w.CurrentLine) {
    w.CurrentLine = line;
    ShowCursorLine();
  }
  MarkAllPending();
  Position next = w.SearchOptions & kBackwards ? o.first : o.first + replacement.length;
  if (!KeyWaiting()) {
    Position endBefore = w.textEnd();
    EnsureLineLoaded();
    int grown = w.textEnd() - endBefore;
    noteBreak(&made, grown);
    followBreak(next, grown, false);
    run.lineAsLoaded = !grown && o.first >= w.CurrentLine;
  }
  return next;
}

// One occurrence in replace mode: shown and asked about unless N is given; a key typed
// ahead under N leaves the screen alone for the rest of the command.
bool shortcutsAllowed = true;

Position replaceStep(Occurrence o, Run& run) {
  bool noQuery = wa().SearchOptions & kNoQuery;
  if (!(noQuery && KeyWaiting())) {
    bool shortcuts = noQuery && shortcutsAllowed;
    o = visit(o, &run.made, shortcuts && run.lineAsLoaded);
    // Without a question the replacement marks every row again at once.
    shortcuts ? UpdateScreenOwing() : UpdateScreen();
    if (!noQuery && !replaceConfirmed()) return returnedPosition(o);
  }
  return replace(o, run);
}

// The search that all three commands run once the strings and options are known.
void runSearch() {
  WorkArea& w = wa();
  StoreLine();
  Position cursor = CursorPosition();
  w.SearchPosition = cursor;
  w.RepeatCount = 0;
  w.SearchUpperLimit = w.textEnd() - 1;
  w.SearchLowerLimit = w.textStart();
  parseOptions();
  if (w.RepeatCount <= 1) w.RepeatCount = 1;
  uint8_t options = w.SearchOptions;
  bool wholeRange = options & (kGlobal | kLocal);
  Position start = !wholeRange            ? cursor
                   : options & kBackwards ? w.SearchUpperLimit
                                          : w.SearchLowerLimit;
  Run run;
  for (;;) {
    w.SearchPosition = start;
    std::optional<Occurrence> found = match();
    if (!found) break;
    if (const MadeBreak& made = run.made; made && found->first - *made < 2 && *made < found->end) {
      start = options & kBackwards ? found->first : found->first + 1;
      continue;
    }
    Position next = options & kReplaceMode ? replaceStep(*found, run) : returnedPosition(*found);
    // An empty search string is found again where it was, so a range acts on it once.
    bool more = wholeRange ? w.FindText.length != 0 : --w.RepeatCount != 0;
    if (!more) return land(next);
    start = next;
  }
  land(std::clamp(w.SearchPosition, w.textStart(), w.textEnd() - 1));
  if (wholeRange) return;
  FinishAndOpenPromptRow();
  SayMessage("Search string not found");
  WaitForEscape();
}

void askFind() {
  FinishAndOpenPromptRow();
  Say("Find");
  PromptInput(wa().FindText);
}

// The cursor waits at the end of the status row while the search runs.
void askOptions() {
  WorkArea& w = wa();
  OpenPromptRow();
  Say("Options");
  PromptInput(w.OptionsText);
  PlaceCursor(0, w.TextWidth);
}

}  // namespace

void Find() {
  askFind();
  askOptions();
  wa().SearchOptions = 0;
  runSearch();
}

void FindReplace() {
  askFind();
  OpenPromptRow();
  Say("Replace with");
  PromptInput(wa().ReplaceText);
  askOptions();
  wa().SearchOptions = kReplaceMode;
  runSearch();
}

void AllowReplaceShortcuts(bool allowed) {
  shortcutsAllowed = allowed;
}

void FindNext() {
  EchoKeys();
  runSearch();
}

}  // namespace core
