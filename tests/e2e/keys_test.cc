// Every key of KSEDIT's two key tables and of its exit keys, typed in tmux as a terminal
// sends it: the PC keys through their escape sequences, each Ctrl-K, Ctrl-Q and Ctrl-O
// pair with its second key as a control key, in lower case and in upper case. Each form
// runs in an editor of its own, from a known text and cursor, and shows its command by
// what the user sees: the status line, the text rows, the block colour, a message, a
// prompt, a file written.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/ksedit_launch.h"
#include "tests/e2e/tmux_session.h"
#include "tests/temp_dir.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

const std::string kLine1 = "alpha beta gamma";

// Lines 1 and 2 for the word and line commands, then "line 03" to "line 60" for paging
// and finding; the last line has no line end.
std::string sampleText() {
  std::string text = kLine1 + "\r\n  delta epsilon\r\n";
  for (int n = 3; n <= 60; ++n)
    text += "line " + std::string(n < 10 ? "0" : "") + std::to_string(n) + (n < 60 ? "\r\n" : "");
  return text;
}

constexpr int kTextBackground = 4;   // colour 1, yellow on blue
constexpr int kBlockBackground = 7;  // colour 3, black on light grey

// What the screen or the directory must come to show.
struct Expect {
  std::optional<std::pair<int, int>> status = {};  // line and column on the status line
  std::vector<std::pair<int, std::string>> rows =
      {};                                            // screen row, its text without trailing blanks
  std::vector<std::pair<int, int>> blockCells = {};  // screen row and column in the block colour
  std::vector<std::pair<int, int>> textCells = {};   // ... in the text colour
  std::vector<std::string> shown = {};               // anywhere on the screen
  std::vector<std::pair<std::string, std::string>> files = {};  // name in the directory, its bytes
};

Expect at(int line, int column) {
  return {.status = std::pair{line, column}};
}

// A key step: a tmux key name ("Left", "C-k", "b"), or literal text after "=".
using Steps = std::vector<std::string>;

struct Command {
  int slot;  // -1 for the front end's exit keys
  std::string name;
  std::string pcKey;        // tmux name; empty when the slot has none
  std::string controlKeys;  // "^K^B", "^Q0", "^S"; empty when none
  Steps setup;
  Expect ready;  // after the setup, before the key
  Steps after;   // what the command asks for
  Expect result;
};

const std::string kSample = sampleText();

// Marks "alpha" as the block, then takes the further steps.
Steps markAlphaThen(Steps more = {}) {
  Steps steps = {"F7", "Right", "Right", "Right", "Right", "Right", "F8"};
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}
const Expect kAlphaMarked = {
    .status = std::pair{1, 6}, .blockCells = {{1, 0}, {1, 4}}, .textCells = {{1, 5}}};
const Expect kAlphaMarkedCursorAtEnd = {.status = std::pair{1, 17}, .blockCells = {{1, 0}}};

std::vector<Command> commands() {
  std::vector<Command> all = {
      {0,
       "NewLine",
       "Enter",
       "^M",
       {"Right", "Right", "Right", "Right", "Right"},
       at(1, 6),
       {},
       {.status = std::pair{2, 1}, .rows = {{1, "alpha"}, {2, " beta gamma"}}}},
      {1, "CharLeft", "Left", "^S", {"Right", "Right"}, at(1, 3), {}, at(1, 2)},
      {2, "CharRight", "Right", "^D", {}, at(1, 1), {}, at(1, 2)},
      {3, "WordLeft", "C-Left", "^A", {"End"}, at(1, 17), {}, at(1, 12)},
      {4, "WordRight", "C-Right", "^F", {}, at(1, 1), {}, at(1, 7)},
      {5, "LineUp", "Up", "^E", {"Down"}, at(2, 1), {}, at(1, 1)},
      {6, "LineDown", "Down", "^X", {}, at(1, 1), {}, at(2, 1)},
      {7,
       "ScrollUp",
       "",
       "^W",
       {"PageDown"},
       {.status = std::pair{23, 1}, .rows = {{1, "line 23"}}},
       {},
       {.status = std::pair{23, 1}, .rows = {{1, "line 22"}}}},
      {8,
       "ScrollDown",
       "",
       "^Z",
       {},
       {.status = std::pair{1, 1}, .rows = {{1, kLine1}}},
       {},
       {.status = std::pair{2, 1}, .rows = {{1, "  delta epsilon"}}}},
      {9, "PageUp", "PageUp", "^R", {"PageDown"}, at(23, 1), {}, at(1, 1)},
      {10,
       "PageDown",
       "PageDown",
       "^C",
       {},
       at(1, 1),
       {},
       {.status = std::pair{23, 1}, .rows = {{1, "line 23"}}}},
      {11, "LineStart", "Home", "^Q^S", {"End"}, at(1, 17), {}, at(1, 1)},
      {12, "LineEnd", "End", "^Q^D", {}, at(1, 1), {}, at(1, 17)},
      {13,
       "ScreenTop",
       "C-Home",
       "^Q^E",
       {"Down", "Down", "Down", "Right"},
       at(4, 2),
       {},
       at(1, 2)},
      {14, "ScreenBottom", "C-End", "^Q^X", {"Right"}, at(1, 2), {}, at(22, 2)},
      {15,
       "FileStart",
       "C-PageUp",
       "^Q^R",
       {"PageDown", "PageDown", "Right"},
       at(45, 2),
       {},
       {.status = std::pair{1, 1}, .rows = {{1, kLine1}}}},
      {16, "FileEnd", "C-PageDown", "^Q^C", {}, at(1, 1), {}, at(60, 8)},
      {19,
       "PreviousError",
       "M-e",
       "",
       {},
       at(1, 1),
       {},
       {.shown = {"*** No Errors Found. Press <ESC>"}}},
      {20,
       "NextError",
       "M-x",
       "",
       {},
       at(1, 1),
       {},
       {.shown = {"*** No Errors Found. Press <ESC>"}}},
      {21,
       "GotoBlockBegin",
       "",
       "^Q^B",
       {"Down", "Down", "Right", "Right", "F7", "Up", "Up"},
       at(1, 3),
       {},
       at(3, 3)},
      {22,
       "GotoBlockEnd",
       "",
       "^Q^K",
       {"Down", "Down", "Down", "Right", "F8", "Up", "Up", "Up"},
       at(1, 2),
       {},
       at(4, 2)},
      {23, "GotoPreviousPosition", "", "^Q^P", {"Right", "C-PageDown"}, at(60, 8), {}, at(1, 2)},
      {28,
       "ToggleInsert",
       "IC",
       "^V",
       {},
       at(1, 1),
       {},
       {.rows = {{0, "      Line 1    Col 1          Indent     C:T.TXT"}}}},
      {29,
       "InsertLine",
       "",
       "^N",
       {"Right", "Right", "Right", "Right", "Right"},
       at(1, 6),
       {},
       {.status = std::pair{1, 6}, .rows = {{1, "alpha"}, {2, " beta gamma"}}}},
      {30,
       "DeleteLine",
       "",
       "^Y",
       {},
       at(1, 1),
       {},
       {.status = std::pair{1, 1}, .rows = {{1, "  delta epsilon"}}}},
      {31,
       "DeleteToLineEnd",
       "",
       "^Q^Y",
       {"Right", "Right", "Right", "Right", "Right"},
       at(1, 6),
       {},
       {.status = std::pair{1, 6}, .rows = {{1, "alpha"}}}},
      {32, "DeleteWord", "", "^T", {}, at(1, 1), {}, {.rows = {{1, " beta gamma"}}}},
      {33,
       "DeleteChar",
       "DC",
       "^G",
       {},
       at(1, 1),
       {},
       {.status = std::pair{1, 1}, .rows = {{1, "lpha beta gamma"}}}},
      // A terminal sends Backspace as 7Fh or 08h; both come to the editor as the PC's 08h.
      {34,
       "DeleteCharLeft",
       "BSpace",
       "C-h",
       {"Right"},
       at(1, 2),
       {},
       {.status = std::pair{1, 1}, .rows = {{1, "lpha beta gamma"}}}},
      {35,
       "MarkBlockBegin",
       "F7",
       "^K^B",
       {"Down", "Down", "F8", "Up"},
       {.status = std::pair{2, 1}, .blockCells = {{1, 0}, {2, 0}}},
       {},
       {.blockCells = {{2, 0}}, .textCells = {{1, 0}, {3, 0}}}},
      {36,
       "MarkBlockEnd",
       "F8",
       "^K^K",
       {"Down", "Down"},
       {.status = std::pair{3, 1}, .textCells = {{1, 0}}},
       {},
       {.blockCells = {{1, 0}, {2, 0}}, .textCells = {{3, 0}}}},
      {37,
       "MarkWord",
       "",
       "^K^T",
       {"Right", "Right"},
       {.status = std::pair{1, 3}, .textCells = {{1, 0}}},
       {},
       {.status = std::pair{1, 1}, .blockCells = {{1, 0}, {1, 4}}, .textCells = {{1, 5}}}},
      {38,
       "HideBlock",
       "",
       "^K^H",
       {"Down", "F8"},
       {.status = std::pair{2, 1}, .blockCells = {{1, 0}}},
       {},
       {.textCells = {{1, 0}}}},
      {43,
       "CopyBlock",
       "",
       "^K^C",
       markAlphaThen({"End"}),
       kAlphaMarkedCursorAtEnd,
       {},
       {.rows = {{1, "alpha beta gammaalpha"}},
        .blockCells = {{1, 16}, {1, 20}},
        .textCells = {{1, 0}}}},
      {44,
       "MoveBlock",
       "",
       "^K^V",
       markAlphaThen({"End"}),
       kAlphaMarkedCursorAtEnd,
       {},
       {.rows = {{1, " beta gammaalpha"}}, .blockCells = {{1, 11}, {1, 15}}}},
      {45,
       "DeleteBlock",
       "",
       "^K^Y",
       markAlphaThen(),
       kAlphaMarked,
       {},
       {.rows = {{1, " beta gamma"}}}},
      {46,
       "ReadBlock",
       "",
       "^K^R",
       {},
       at(1, 1),
       {"=other.txt", "Enter"},
       {.rows = {{1, "INSERTEDalpha beta gamma"}},
        .blockCells = {{1, 0}, {1, 7}},
        .textCells = {{1, 8}}}},
      {47,
       "WriteBlock",
       "",
       "^K^W",
       markAlphaThen(),
       kAlphaMarked,
       {"=out.txt", "Enter"},
       {.files = {{"out.txt", "alpha\x1A"}}}},
      // The job reaches the printer while the editor waits for the next key.
      {49,
       "PrintBlock",
       "",
       "^K^P",
       markAlphaThen(),
       kAlphaMarked,
       {},
       {.files = {{"printer", "alpha"}}}},
      {50,
       "Done",
       "",
       "^K^D",
       {"=x"},
       at(1, 2),
       {},
       {.shown = {"EXIT=0"}, .files = {{"t.txt", "x" + kSample + "\x1A"}, {"t.bak", kSample}}}},
      {51,
       "Tab",
       "Tab",
       "^I",
       {"Down"},
       at(2, 1),
       {},
       {.status = std::pair{2, 7}, .rows = {{2, "        delta epsilon"}}}},
      {52,
       "ToggleAutoIndent",
       "",
       "^Q^I",
       {},
       at(1, 1),
       {},
       {.rows = {{0, "      Line 1    Col 1   Insert            C:T.TXT"}}}},
      {53,
       "ToggleTabMode",
       "",
       "^O^T",
       {},
       at(1, 1),
       {},
       {.rows = {{0, "      Line 1    Col 1   Insert Indent Tab C:T.TXT"}}}},
      {58,
       "RestoreLine",
       "",
       "^Q^L",
       {"=xyz"},
       {.status = std::pair{1, 4}, .rows = {{1, "xyz" + kLine1}}},
       {},
       {.status = std::pair{1, 4}, .rows = {{1, kLine1}}}},
      {59, "Find", "", "^Q^F", {}, at(1, 1), {"=epsilon", "Enter", "Enter"}, at(2, 16)},
      {60,
       "FindReplace",
       "",
       "^Q^A",
       {},
       at(1, 1),
       {"=beta", "Enter", "=BETA", "Enter", "=N", "Enter"},
       {.rows = {{1, "alpha BETA gamma"}}}},
      {61, "FindNext", "", "^L", {"C-q", "C-f", "=line", "Enter", "Enter"}, at(3, 5), {}, at(4, 5)},
      {62,
       "LiteralChar",
       "",
       "^P",
       {},
       at(1, 1),
       {"C-a"},
       {.status = std::pair{1, 2}, .rows = {{1, "A" + kLine1}}}},
      // An unchanged text is left without a question and without a backup.
      {-1,
       "Abort",
       "",
       "^K^Q",
       {},
       at(1, 1),
       {},
       {.shown = {"EXIT=0"}, .files = {{"t.txt", kSample}, {"t.bak", ""}}}},
      {-1,
       "AbortByF10",
       "F10",
       "",
       {},
       at(1, 1),
       {},
       {.shown = {"EXIT=0"}, .files = {{"t.txt", kSample}, {"t.bak", ""}}}},
      {-1,
       "SaveAndGoOn",
       "",
       "^K^S",
       {"=x"},
       at(1, 2),
       {"=y"},
       {.rows = {{1, "xy" + kLine1}}, .files = {{"t.txt", "x" + kSample + "\x1A"}}}},
  };
  for (int n = 0; n < 4; ++n) {
    const std::string digit(1, char('0' + n));
    all.push_back({24 + n,
                   "GotoMarker" + digit,
                   "",
                   "^Q" + digit,
                   {"Down", "Down", "Right", "C-k", digit, "Up", "Up"},
                   at(1, 2),
                   {},
                   at(3, 2)});
    // Set, then seen by going back to it: a marker not set stays at the text start.
    all.push_back({39 + n,
                   "SetMarker" + digit,
                   "",
                   "^K" + digit,
                   {"Down", "Down", "Right"},
                   at(3, 2),
                   {"Up", "Up", "C-q", digit},
                   at(3, 2)});
  }
  return all;
}

// One way of typing one command.
struct KeyCase {
  Command command;
  std::string form;  // for the test's name: "PC", "Control", "ControlLower", ...
  Steps keys;
};

// For failure messages: the command and the keys typed.
void PrintTo(const KeyCase& k, std::ostream* out) {
  *out << k.command.name << " by";
  for (const std::string& key : k.keys)
    *out << " [" << key << "]";
}

// ^K^B as tmux types it: C-k C-b, C-k b, C-k B. A single ^S is C-s.
std::vector<std::pair<std::string, Steps>> controlForms(const std::string& keys) {
  if (keys.starts_with("C-")) return {{"Control", {keys}}};
  auto control = [](char c) {
    return std::string("C-") + char(std::tolower(static_cast<unsigned char>(c)));
  };
  if (keys.size() == 2) return {{"Control", {control(keys[1])}}};
  const std::string first = control(keys[1]);
  if (keys.size() == 3) return {{"Control", {first, std::string(1, keys[2])}}};  // a digit
  const char letter = keys[3];
  return {{"Control", {first, control(letter)}},
          {"ControlThenLower",
           {first, std::string(1, char(std::tolower(static_cast<unsigned char>(letter))))}},
          {"ControlThenUpper", {first, std::string(1, letter)}}};
}

std::vector<KeyCase> keyCases() {
  std::vector<KeyCase> cases;
  for (const Command& c : commands()) {
    if (!c.pcKey.empty()) cases.push_back({c, "PC", {c.pcKey}});
    if (!c.controlKeys.empty())
      for (auto& [form, keys] : controlForms(c.controlKeys))
        cases.push_back({c, form, keys});
  }
  return cases;
}

std::string statusText(int line, int column) {
  std::string l = std::to_string(line), c = std::to_string(column);
  return "Line " + l + std::string(5 - l.size(), ' ') + "Col " + c + std::string(3 - c.size(), ' ');
}

// What of the expectation is not met yet; empty when all is.
std::string unmet(TmuxSession& tmux, const pc::TempDir& dir, const Expect& e) {
  const auto screen = tmux.screen();
  auto row = [&](int r) { return r < int(screen.size()) ? screen[r] : std::string(); };
  if (e.status) {
    const std::string wanted = statusText(e.status->first, e.status->second);
    if (row(0).substr(std::min<std::size_t>(6, row(0).size()), wanted.size()) != wanted)
      return "the status line at " + wanted;
  }
  for (const auto& [r, text] : e.rows)
    if (row(r) != text) return "row " + std::to_string(r) + " \"" + text + "\"";
  for (const std::string& text : e.shown) {
    bool found = false;
    for (const std::string& line : screen)
      found = found || line.find(text) != std::string::npos;
    if (!found) return "\"" + text + "\" on the screen";
  }
  if (!e.blockCells.empty() || !e.textCells.empty()) {
    const auto cells = tmux.cells();
    for (auto [list, background, what] : {std::tuple{&e.blockCells, kBlockBackground, "block"},
                                          std::tuple{&e.textCells, kTextBackground, "text"}})
      for (auto [r, c] : *list)
        if (cells.at(r).at(c).background != background)
          return "the " + std::string(what) + " colour at row " + std::to_string(r) + " column " +
                 std::to_string(c);
  }
  for (const auto& [name, bytes] : e.files)
    if (dir.read(name) != bytes) return "the bytes of " + name;
  return "";
}

// Waits until the expectation is met; what is still missing at the time-out.
std::string await(TmuxSession& tmux, const pc::TempDir& dir, const Expect& e) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  for (;;) {
    std::string missing = unmet(tmux, dir, e);
    if (missing.empty() || std::chrono::steady_clock::now() >= deadline) return missing;
    std::this_thread::sleep_for(20ms);
  }
}

void type(TmuxSession& tmux, const Steps& steps) {
  for (const std::string& step : steps) {
    if (step.starts_with("="))
      tmux.sendLiteral(step.substr(1));
    else
      tmux.sendKeys({step});
  }
}

class KeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTest, RunsItsCommand) {
  const KeyCase& k = GetParam();
  pc::TempDir dir;
  dir.write("t.txt", kSample);
  dir.write("other.txt", "INSERTED");
  TmuxSession::Options options = kseditIn(dir, "t.txt");
  options.environment = {"KESTREL_PRINTER=" + (dir / "printer").string()};
  TmuxSession tmux(options);
  ASSERT_EQ(await(tmux, dir, at(1, 1)), "") << "the editor's first screen\n" << tmux.dump();

  type(tmux, k.command.setup);
  std::string missing = await(tmux, dir, k.command.ready);
  ASSERT_EQ(missing, "") << "before the key\n" << tmux.dump();
  type(tmux, k.keys);
  type(tmux, k.command.after);
  missing = await(tmux, dir, k.command.result);
  EXPECT_EQ(missing, "") << tmux.dump();
}

std::string caseName(const ::testing::TestParamInfo<KeyCase>& info) {
  const Command& c = info.param.command;
  return (c.slot >= 0 ? "Slot" + std::to_string(c.slot) + "_" : "Exit_") + c.name + "_" +
         info.param.form;
}

INSTANTIATE_TEST_SUITE_P(EveryKey, KeyTest, ::testing::ValuesIn(keyCases()), caseName);

}  // namespace
}  // namespace e2e
