// Random key scripts against the running core: random texts, WorkArea sizes, blocks and
// markers, driven by random mixes of typing, motion, block, find and replace keys, with
// the core's invariants checked at every pause and on return.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/undo_history.h"
#include "core/work_area.h"
#include "platform/pc/key_names.h"
#include "tests/core_host.h"
#include "tests/dice.h"
#include "tests/editing_support.h"

namespace core {
namespace {

using State = CoreHost::State;

// The bytes a text is made of and the bytes the keys type never meet, so a byte in the
// result that is in neither set came from nowhere.
const std::string kTextBytes = std::string("ABCDEFGHIJKLM.,;=(){}[]<>*") +
                               "\x01\x02\x03\x07\x08\x0B\x0C\x0E\x10\x19\x1A\x1B" +
                               "\x7F\x80\x8F\x9A\xFF";
const std::string kTypedLetters = "abcdefghijklmnopqrstuvwxyzYN0123456789";
const std::string kTypedLiterals = "\x1C\x1D\x1E\x1F";
const std::string kTypedHigh = "\xA0\xA5\xAB";

std::string keyOf(uint8_t c) {
  return pc::keyName(pc::KeyWord::ascii(c));
}

// Keys that type a prompt answer: control bytes through Ctrl-P.
std::string answerKeys(const std::string& answer) {
  std::string keys;
  for (unsigned char b : answer)
    keys += b < 0x20 ? "^P" + keyOf(b) : keyOf(b);
  return keys;
}

struct Script {
  uint32_t seed;
  std::string text;
  uint16_t workAreaSize;
  uint16_t cursor, begin, end;
  std::array<uint16_t, 4> markers;
  uint16_t modes;
  uint8_t window[4];
  int typeAheadPercent;           // how often a waiting key is handed over while the core pauses
  bool editing;                   // false: nothing in the keys changes the text
  std::vector<std::string> keys;  // one command or character each
};

std::string hex(const std::string& bytes) {
  std::ostringstream out;
  for (unsigned char b : bytes)
    out << ' ' << std::hex << int(b);
  return out.str();
}

std::string describe(const Script& s) {
  std::ostringstream out;
  out << "seed " << s.seed << ", WorkArea " << s.workAreaSize << ", cursor " << s.cursor
      << ", block " << s.begin << ".." << s.end << ", markers " << s.markers[0] << ","
      << s.markers[1] << "," << s.markers[2] << "," << s.markers[3] << ", modes " << s.modes
      << ", window " << int(s.window[0]) << "," << int(s.window[1]) << "," << int(s.window[2])
      << "," << int(s.window[3]) << ", type-ahead " << s.typeAheadPercent
      << "%\ntext:" << hex(s.text) << "\nkeys: ";
  for (const std::string& k : s.keys)
    out << k;
  return out.str();
}

// Columns a line's content takes once its tabs are expanded.
int expandedWidth(const std::string& content) {
  int column = 0;
  for (char c : content)
    column = c == '\t' ? (column / 8 + 1) * 8 : column + 1;
  return column;
}

std::string randomLine(Dice& dice, bool fitting) {
  int length = dice.chance(8) ? 100 + dice.below(200) : dice.below(20);
  std::string content;
  for (int i = 0; i < length; ++i) {
    int kind = dice.below(20);
    char c = kind < 3    ? ' '
             : kind < 5  ? '\t'
             : kind == 5 ? '\0'
                         : kTextBytes[std::size_t(dice.below(int(kTextBytes.size())))];
    if (fitting && expandedWidth(content + c) > 248) break;
    content += c;
  }
  if (dice.chance(15)) content.append(std::size_t(1 + dice.below(4)), ' ');
  if (fitting)
    while (expandedWidth(content) > 248)
      content.pop_back();
  int end = dice.below(10);
  if (end == 0) return content + "\n";
  if (end == 1)
    return content + "\r" + std::string(dice.chance(50) ? "HID" : "") +
           "\n";                        // a CR before hidden bytes
  if (end == 2) return content + "\r";  // a lone CR
  return content + "\r\n";
}

std::string randomText(Dice& dice, bool fitting) {
  if (dice.chance(5)) return {};
  std::string text;
  int lines = 1 + dice.below(dice.chance(20) ? 40 : 8);
  for (int i = 0; i < lines; ++i)
    text += randomLine(dice, fitting);
  if (dice.chance(30)) {
    std::size_t last = text.find_last_of('\n');
    text.erase(last == std::string::npos ? 0 : last + 1);  // no line end after the last line
    text += "LAST";
  }
  return text;
}

// A short pattern: mostly a piece of the text, so that it is found.
std::string randomPattern(Dice& dice, const std::string& text) {
  int length = dice.below(4);
  if (!text.empty() && dice.chance(70)) {
    std::size_t at = std::size_t(dice.below(int(text.size())));
    return text.substr(at, std::size_t(length));
  }
  std::string pattern;
  for (int i = 0; i < length; ++i)
    pattern += kTypedLetters[std::size_t(dice.below(6))];
  return pattern;
}

std::string randomReplacement(Dice& dice) {
  std::string replacement;
  for (int i = dice.below(5); i > 0; --i)
    replacement += dice.chance(10) ? kTypedLiterals[0] : kTypedLetters[std::size_t(dice.below(8))];
  return replacement;
}

const std::vector<std::string> kOptions = {"",   "",   "u",   "w",   "b",  "g",  "n",
                                           "l",  "3",  "gn",  "un",  "bn", "2n", "lgn",
                                           "wu", "b3", "gnu", "bgn", "lb", "x"};
const std::vector<std::string> kMotion = {
    "<Left>", "<Right>", "<Up>",     "<Down>",    "^S",   "^D",      "^E",       "^X",
    "^A",     "^F",      "<C-Left>", "<C-Right>", "^W",   "^Z",      "<PgUp>",   "<PgDn>",
    "^R",     "^C",      "<Home>",   "<End>",     "^Q^S", "^Q^D",    "<C-Home>", "<C-End>",
    "^Qe",    "^Q^X",    "<C-PgUp>", "<C-PgDn>",  "^Q^R", "^Q^C",    "^Q^P",     "^Q^B",
    "^Qk",    "^Q0",     "^Q1",      "^Q2",       "^Q3",  "<Alt-X>", "<Alt-E>"};
const std::vector<std::string> kMarking = {"<F7>", "<F8>", "^K^B", "^Kk", "^K^T",
                                           "^K^H", "^K0",  "^K1",  "^K2", "^K3"};
const std::vector<std::string> kModes = {"<Ins>", "^V", "^Q^I", "^O^T"};
const std::vector<std::string> kStray = {"<Esc>", "^U",        "^Kx", "^Q^Z",
                                         "^O^]",  "<F1><Esc>", "^]",  "^Q<Esc>"};
const std::vector<std::string> kEditing = {"<Enter>", "^I",   "<BS>", "<Del>", "^G",      "^?",
                                           "^N",      "^Y",   "^Q^Y", "^T",    "^Q^L",    "^K^C",
                                           "^K^V",    "^K^Y", "^_",   "^^",    "<Alt-BS>"};

std::string findCommand(Dice& dice, const Script& s, bool replace) {
  // The Esc first ends a message that would take the command's keys for its own.
  std::string keys = replace ? "<Esc>^Q^A" : "<Esc>^Q^F";
  keys += answerKeys(randomPattern(dice, s.text)) + "<Enter>";
  if (replace) keys += answerKeys(randomReplacement(dice)) + "<Enter>";
  keys += answerKeys(dice.pick(kOptions)) + "<Enter>";
  return keys;
}

std::string randomKey(Dice& dice, const Script& s) {
  int kind = dice.below(100);
  if (!s.editing) {
    if (kind < 60) return dice.pick(kMotion);
    if (kind < 75) return dice.pick(kMarking);
    if (kind < 80) return dice.pick(kModes);
    if (kind < 88) return dice.pick(kStray);
    if (kind < 96) return findCommand(dice, s, false);
    return "<Esc>^L";
  }
  if (kind < 30)
    return keyOf(uint8_t(kTypedLetters[std::size_t(dice.below(int(kTypedLetters.size())))]));
  if (kind < 32) return keyOf(uint8_t(kTypedHigh[std::size_t(dice.below(int(kTypedHigh.size())))]));
  if (kind < 34) {
    int which = dice.below(6);
    std::string literal = which < 4    ? keyOf(uint8_t(kTypedLiterals[std::size_t(which)]))
                          : which == 4 ? "<Enter>"
                                       : "^I";
    return "^P" + literal;
  }
  if (kind < 56) return dice.pick(kMotion);
  if (kind < 76) return dice.pick(kEditing);
  if (kind < 83) return dice.pick(kMarking);
  if (kind < 86) return dice.pick(kModes);
  if (kind < 90) return dice.pick(kStray);
  if (kind < 94) return findCommand(dice, s, false);
  if (kind < 98) return findCommand(dice, s, true);
  return "^L";
}

Script randomScript(uint32_t seed) {
  Dice dice(seed);
  Script s{};
  s.seed = seed;
  s.editing = dice.chance(75);
  s.text = randomText(dice, !s.editing);
  int slack = dice.pick(std::vector<int>{0, 1, 2, 5, 40, 300, 499, 501, 600, 2000, 20000, 60000});
  s.workAreaSize = uint16_t(std::min<int>(0xFFE0, int(s.text.size()) + 1527 + slack));
  int length = int(s.text.size());
  s.cursor = uint16_t(dice.chance(5) ? length + dice.below(3) : dice.below(length + 1));
  s.begin = uint16_t(dice.below(length + 1));
  s.end = uint16_t(dice.below(length + 1));
  for (uint16_t& m : s.markers)
    m = uint16_t(dice.below(length + 1));
  s.modes = uint16_t(dice.below(16) & (kInsertMode | kAutoIndent | kTabMode)) |
            (dice.chance(50) ? kBlockShown : 0);
  if (dice.chance(70)) {
    s.window[0] = 0, s.window[1] = 0, s.window[2] = 0xFF, s.window[3] = 23;
  } else {
    s.window[0] = uint8_t(dice.below(20));
    s.window[1] = uint8_t(dice.below(10));
    s.window[2] = uint8_t(s.window[0] + 40 + dice.below(30));
    s.window[3] = uint8_t(s.window[1] + 2 + dice.below(24 - s.window[1] - 1));
  }
  s.typeAheadPercent = dice.pick(std::vector<int>{0, 0, 10, 50, 100});
  for (int i = 1 + dice.below(dice.chance(30) ? 200 : 40); i > 0; --i)
    s.keys.push_back(randomKey(dice, s));
  return s;
}

// A line as a store leaves it unchanged: trailing blanks gone, NULs gone, a CR before
// its LF. What follows a CR stays as it was. A blank that a NUL kept goes at the next store.
std::string storedLine(const std::string& line) {
  std::size_t cr = line.find('\r');
  std::string content = line.substr(0, cr == std::string::npos ? line.size() - 1 : cr);
  std::string rest = cr == std::string::npos ? "\r\n" : line.substr(cr);
  content.erase(content.find_last_not_of(' ') + 1);
  std::erase(content, '\0');
  return content + rest;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t lf = text.find('\n', start);
    lines.push_back(text.substr(start, lf - start + 1));
    start = lf + 1;
  }
  return lines;
}

// What must hold whenever the core waits for a key, inside a command or between commands.
std::optional<std::string> pausedFault() {
  WorkArea& w = wa();
  Position start = w.textStart(), end = w.textEnd();
  if (end > w.textLimit()) return "text end beyond TextLimit";
  if (end <= start || w.at(end) != 0x0A || w.at(end - 1) != 0x0D) return "final CR LF lost";
  // The search limits and HeldLine mean something only while their commands run.
  for (Position p :
       {w.blockBegin(), w.blockEnd(), w.Marker[0], w.Marker[1], w.Marker[2], w.Marker[3], w.TopLine,
        w.CurrentLine, w.PreviousPosition.line, w.EarlierPosition.line})
    if (p < start || p > end) return "a tracked position outside the text";
  auto lineStart = [&](Position p) { return p == start || w.at(p - 1) == 0x0A; };
  if (w.CurrentLine >= end || !lineStart(w.CurrentLine)) return "CurrentLine is no line start";
  if (!lineStart(w.TopLine)) return "TopLine is no line start";
  if (w.CursorColumn > kLastCursorColumn) return "cursor beyond column 248";
  if (w.EditState & kLineLoaded) {
    Position after = w.CurrentLine + w.LoadedLength;
    if (after > end) return "LoadedLength beyond the text";
    std::string loaded(reinterpret_cast<const char*>(&w.at(w.CurrentLine)), w.LoadedLength);
    // A line too long stays loaded unbroken while its message waits, or when no room
    // was left to break it: then its loaded part filled all 250 columns.
    bool whole = loaded.ends_with('\r') || w.at(after) == 0x0A;
    if (expandedWidth(loaded) < kLineColumns) {
      if (!whole || loaded.find_first_of("\r\n") < loaded.size() - 1)
        return "LoadedLength does not fit the line";
      // A line ended by a bare LF takes no column for its end, so it may reach column 248.
      if ((loaded.ends_with('\r') && w.LineBuffer[248] != ' ') || w.LineBuffer[249] != ' ')
        return "LineBuffer columns 248, 249 not blank";
    } else if (loaded.find_first_of("\r\n") < loaded.size() - 1) {
      return "a line too long loaded past its end";
    }
  }
  return std::nullopt;
}

// Answers the replace question with a random key of its own, so that the script's keys
// stay whole; hands a script key over while the core pauses in another loop that waits
// for one, and now and then at other looks, as a user typing ahead would.
struct TypeAhead {
  static inline CoreHost* host = nullptr;
  static inline Dice* dice = nullptr;
  static inline int percent = 0;
  static inline std::size_t pausesSeen = 0;
  static inline bool lineBroken = false;  // a line too long got a CR LF as it loaded
  static void poll(void*, uint16_t, uint16_t) {
    for (int row : {0, int(wa().Control.WindowTop)})
      if (host->row(row).find("Line too long") != std::string::npos) lineBroken = true;
    auto& keyboard = host->machine().pc().keyboard;
    if (keyboard.status()) return;
    std::size_t pauses = host->backend().pauses().size();
    bool newPause = pauses != pausesSeen;
    pausesSeen = pauses;
    if (host->row(wa().Control.WindowTop).find("Replace (Y/N)") != std::string::npos) {
      static const std::string answers = "yYnN\x19\x1B\x1By\x15";  // ^Y says yes, ^U interrupts
      if (newPause)
        keyboard.type(
            pc::KeyWord::ascii(uint8_t(answers[std::size_t(dice->below(int(answers.size())))])));
      return;
    }
    // Waiting with the script used up hands control back to the test.
    if (newPause || (host->backend().keysLeft() && dice->chance(percent))) keyboard.wait();
  }
};

// Both texts as stores leave them, line by line: what only loading and storing did to a
// line is no difference.
bool sameButForStores(const std::string& a, const std::string& b) {
  std::vector<std::string> x = linesOf(a + "\r\n"), y = linesOf(b + "\r\n");
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (storedLine(storedLine(x[i])) != storedLine(storedLine(y[i]))) return false;
  return true;
}

// After a script whose steps all stayed in the history: Undo pressed until nothing is left
// gives back the loaded text, and Redo as often the final one. A line too long broken as
// it loads is no step, so a run that broke one has no such start to go back to.
std::optional<std::string> undoRedoFault(CoreHost& host, const Script& s) {
  const std::string final = host.text();
  host.control.ModeFlags |= kResumeEdit;
  // Going on seals the last step, which leaving left open.
  if (host.edit("<Esc>") != State::Paused) return "CoreEdit returned at once";
  if (DroppedSteps() > 0 || TypeAhead::lineBroken) return std::nullopt;
  int steps = UndoSteps(), redoable = RedoSteps();  // a script may end on an Undo
  auto stopped = [&] {
    for (const std::string& row : host.machine().screenText())
      if (row.find("Line too long") != std::string::npos ||
          row.find("ERROR: Out of space") != std::string::npos)
        return true;
    return false;
  };
  auto text = [] {
    std::string t = CoreHost::coreText();
    return t.substr(0, t.size() - 1);  // without the line end the core adds
  };
  if (host.type(editor::repeated("^_", steps)) != State::Paused)
    return "CoreEdit returned during Undo";
  if (stopped() || TypeAhead::lineBroken) return std::nullopt;
  if (auto fault = pausedFault()) return *fault + " after Undo to the start";
  if (UndoSteps() != 0) return std::to_string(UndoSteps()) + " steps left after Undo";
  // Lines stored unchanged (the cursor's line among them) lose NULs and trailing blanks.
  if (std::string undone = text(); !sameButForStores(undone, s.text)) {
    std::size_t at = 0;
    while (at < undone.size() && at < s.text.size() && undone[at] == s.text[at])
      ++at;
    return "Undo to the start differs from the loaded text at byte " + std::to_string(at) + ":" +
           hex(undone.substr(at, 12)) + " for" + hex(s.text.substr(at, 12));
  }
  if (host.type(editor::repeated("^^", steps)) != State::Paused) return "CoreEdit returned";
  if (stopped() || TypeAhead::lineBroken) return std::nullopt;
  if (auto fault = pausedFault()) return *fault + " after Redo to the end";
  if (RedoSteps() != redoable) return std::to_string(RedoSteps()) + " steps left after Redo";
  if (!sameButForStores(text(), final))
    return "Redo to the end gave" + hex(text()) + "\nfor the final" + hex(final);
  return std::nullopt;
}

// How a script ended: the first fault found, with what it saw, or none; and whether the
// core was left stuck on "ERROR: Out of space", which skips the checks of the end.
struct Outcome {
  Outcome(std::nullopt_t) {}
  Outcome(std::string what) : fault(std::move(what)) {}
  Outcome(const char* what) : fault(what) {}
  static Outcome stuckOutOfSpace() {
    Outcome o(std::nullopt);
    o.outOfSpace = true;
    return o;
  }
  std::optional<std::string> fault;
  bool outOfSpace = false;
};

Outcome runScript(const Script& s) {
  CoreHost host(s.text, 3, s.workAreaSize);
  Dice dice(s.seed ^ 0x5A5A5A5Au);
  TypeAhead::host = &host;
  TypeAhead::dice = &dice;
  TypeAhead::percent = s.typeAheadPercent;
  TypeAhead::pausesSeen = 0;
  TypeAhead::lineBroken = false;
  host.control.PollProc = &TypeAhead::poll;
  host.control.ModeFlags = s.modes;
  host.control.CursorOffset = s.cursor;
  host.control.BlockBegin = s.begin;
  host.control.BlockEnd = s.end;
  host.control.WindowLeft = s.window[0];
  host.control.WindowTop = s.window[1];
  host.control.WindowRight = s.window[2];
  host.control.WindowBottom = s.window[3];
  for (int i = 0; i < 4; ++i)
    host.setMarker(i, s.markers[std::size_t(i)]);

  State state = host.edit();
  for (std::size_t i = 0; i < s.keys.size() && state == State::Paused; ++i) {
    if (auto fault = pausedFault())
      return *fault + " after key " + std::to_string(i) +
             ", the status row showing: " + host.trimmed(s.window[1]);
    state = host.type(s.keys[i]);
  }
  if (state == State::Finished) return "CoreEdit returned before the script ended";
  // Out of any prompt, question or message, then done; a replacement without questions
  // may stop at many messages first. A line the core cannot store for lack of room keeps
  // the cursor on it, so its edits and then the line itself go.
  bool linesDeleted = false;
  for (int round = 0; round < 32 && state == State::Paused; ++round) {
    if (auto fault = pausedFault()) return *fault + " at the end";
    const char* done = round < 20   ? "^K^D"
                       : round < 24 ? "^Q^L^K^D"
                       : round < 28 ? "^Y^K^D"
                                    : "^Y^Y^Y^K^D";
    linesDeleted = round >= 24;
    state = host.type(std::string("<Esc>^U<Esc>") + done);
  }
  // A line that grows when stored (a bare LF gains its CR) keeps the cursor, and even
  // ^K^D, once no room is left at all; nothing but more room gets the core out.
  std::string statusRow = host.trimmed(s.window[1]);
  if (state == State::Paused && statusRow.find("ERROR: Out of space") != std::string::npos)
    return Outcome::stuckOutOfSpace();
  if (state != State::Finished) return "CoreEdit did not return after ^K^D";
  if (host.exitCode() != -1) return "exit code " + std::to_string(host.exitCode());

  const ControlBlock& c = host.control;
  if (c.TextLength >= c.TextLimit) return "TextLength reaches TextLimit";
  if (c.TextStart.address()[c.TextLength] != 0x1A) return "no 1Ah behind the text";
  if (c.BlockBegin > c.TextLength || c.BlockEnd > c.TextLength) return "block outside the text";
  if (c.CursorOffset > c.TextLength) return "cursor outside the text";
  for (int i = 0; i < 4; ++i)
    if (host.marker(i) > c.TextLength) return "marker outside the text";
  std::string text = host.text();
  if (s.text.find('\0') == std::string::npos && text.find('\0') != std::string::npos)
    return "a NUL in the text";
  std::string known = s.text + kTypedLetters + kTypedLiterals + kTypedHigh + "\r\n \t";
  for (unsigned char b : text)
    if (known.find(char(b)) == std::string::npos)
      return "byte " + std::to_string(b) + " from nowhere";
  if (!s.editing && !linesDeleted) {
    std::vector<std::string> before = linesOf(s.text + "\r\n"), after = linesOf(text + "\r\n");
    if (before.size() != after.size()) return "lines added or removed by keys that edit nothing";
    for (std::size_t i = 0; i < before.size(); ++i)
      if (after[i] != before[i] && after[i] != storedLine(before[i]) &&
          after[i] != storedLine(storedLine(before[i])))
        return "line " + std::to_string(i) +
               " changed by keys that edit nothing:" + hex(before[i]) + " became" + hex(after[i]);
    if (c.ChangeFlags & kTextChanged) return "text-changed bit set by keys that edit nothing";
  }
  if (auto fault = undoRedoFault(host, s)) return *fault;
  return std::nullopt;
}

TEST(CoreRandomKeys, ScriptsKeepTheTextAndPositionsSound) {
  uint32_t first = 1, count = 1000;
  // KESTREL_RANDOM_KEYS=first:count explores further seeds, each announced, with a
  // watchdog that names the seed of a script that hangs.
  const char* range = std::getenv("KESTREL_RANDOM_KEYS");
  bool exploring = range != nullptr;
  if (exploring) std::sscanf(range, "%u:%u", &first, &count);
  uint32_t stuck = 0;
  std::atomic<uint32_t> running{0};
  std::atomic<bool> done{false};
  std::thread watchdog;
  if (exploring) {
    watchdog = std::thread([&] {
      uint32_t seen = 0;
      while (!done) {
        for (int i = 0; i < 100 && !done; ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!done && running == seen) {
          std::fprintf(stderr, "seed %u hangs\n", seen);
          std::abort();
        }
        seen = running;
      }
    });
  }
  for (uint32_t seed = first; seed < first + count; ++seed) {
    running = seed;
    Script s = randomScript(seed);
    if (exploring) std::fprintf(stderr, "seed %u\n", seed);
    Outcome outcome = runScript(s);
    EXPECT_FALSE(outcome.fault) << *outcome.fault << "\n" << describe(s);
    if (outcome.outOfSpace) {
      ++stuck;
      if (exploring) std::fprintf(stderr, "seed %u: left stuck out of space\n", seed);
    }
  }
  done = true;
  if (watchdog.joinable()) watchdog.join();
  // Such a script passes unchecked at its end; only a few may, or the test checks little.
  EXPECT_LE(stuck, count / 50) << stuck << " of " << count
                               << " scripts left the core stuck out of space";
}

}  // namespace
}  // namespace core
