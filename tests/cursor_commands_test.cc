// Cursor movement in the running editor: where each command leaves the cursor, how the
// window follows it, and the position history.
#include <gtest/gtest.h>

#include <optional>

#include "tests/core_host.h"
#include "tests/editing_support.h"
#include "tests/editor_session.h"

namespace editor {
namespace {

constexpr uint16_t kCoreAreaSize = 0x4000;  // a small WorkArea, so space runs out soon

using State = EditorSession::State;

// Non-local objects in one source file are initialized from top to bottom, so kLong40 has to stay
// above kColumnText, which is built from it, and both above the case tables that copy them.
const std::string kLong40(40, 'a');
// A line whose fourth tab covers columns 24 to 31.
const std::string kColumnText = kLong40 + "\r\n12345\r\n" + kLong40 + "\r\n\t\t\t\tx";

// One run of the editor: the file's text, the keys typed into it, and the position the status line
// must then show. The name also becomes part of the test's name, so it has to be unique within the
// table and made of letters, digits or underscores.
struct MoveCase {
  const char* name;
  std::string text;
  // Named keys stand in angle brackets, and a caret marks a control key, so "^Q^D" is a two-key
  // command.
  std::string keys;
  // Line and column as the status line counts them, both from 1. The last cursor column, 248,
  // therefore appears as 249.
  ShownPosition expected;
};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// MoveCase. Without it a failing case would be printed as a dump of the object's bytes.
void PrintTo(const MoveCase& c, std::ostream* out) {
  *out << c.name;
}

class CursorMove : public testing::TestWithParam<MoveCase> {};

TEST_P(CursorMove, LeavesTheCursorWhereExpected) {
  const MoveCase& c = GetParam();
  EditorSession s;
  s.dir().write("t.txt", c.text);
  // Paused means that the keys are used up and the editor waits for more. Any other state makes
  // the status row meaningless, so the test stops here and does not go on to compare.
  ASSERT_EQ(s.start("t.txt", c.keys), State::Paused);
  EXPECT_EQ(shownPosition(s.row(0)), c.expected) << c.keys;
}

INSTANTIATE_TEST_SUITE_P(
    Cursor, CursorMove,
    testing::Values(
        // Character steps and tab fill.
        MoveCase{"CharLeftInColumnZero", "abc", "<Left>", {1, 1}},
        MoveCase{"CharRightStopsAtColumn248", "abc", repeated("<Right>", 250), {1, 249}},
        MoveCase{"CharRightSkipsTabFill", "ab\tcd", "<Right><Right><Right>", {1, 9}},
        MoveCase{"CharLeftLandsOnTheTab", "ab\tcd", "<Right><Right><Right><Left>", {1, 3}},
        MoveCase{"CtrlDAndCtrlSOverATab", "ab\tcd", "^D^D^D^S", {1, 3}},
        // The column across lines.
        MoveCase{
            "ColumnBeyondAShortLine", kColumnText, repeated("<Right>", 30) + "<Down>", {2, 31}},
        MoveCase{
            "ColumnKeptAcrossAShortLine", kColumnText, repeated("<Right>", 30) + "^X^X", {3, 31}},
        MoveCase{"LandingInTabFillGoesPastTheTab",
                 kColumnText,
                 repeated("<Right>", 30) + "^X^X^X",
                 {4, 33}},
        MoveCase{"ColumnAfterTheTabStaysInForce",
                 kColumnText,
                 repeated("<Right>", 30) + "^X^X^X<Up>",
                 {3, 33}},
        MoveCase{"LineUpOnTheFirstLine", "abc\r\ndef", "<Right><Up>", {1, 2}},
        MoveCase{"LineDownOnTheLastLine", "abc\r\ndef", "<Down><Down>^X", {2, 1}},
        MoveCase{"CtrlEGoesUp", "abc\r\ndef", "<Down>^E", {1, 1}},
        // Within the line.
        MoveCase{"LineEnd", "abc def", "<End>", {1, 8}},
        MoveCase{"LineEndByCtrlQ", "abc def", "^Q^D", {1, 8}},
        MoveCase{"LineStart", "abc def", "<End><Home>", {1, 1}},
        MoveCase{"LineStartByCtrlQ", "abc def", "<End>^Q^S", {1, 1}},
        MoveCase{"LineEndOnABlankLine", "abc\r\n\r\nx", "<Down><Right><Right><End>", {2, 1}},
        // Words.
        MoveCase{"WordRightToTheNextWord", "abc def\r\n\r\n   ghi", "<C-Right>", {1, 5}},
        MoveCase{"WordRightStopsAfterTheLastWord", "abc def\r\n\r\n   ghi", "^F^F", {1, 8}},
        MoveCase{"WordRightThenPassesBlankLines", "abc def\r\n\r\n   ghi", "^F^F^F", {3, 4}},
        MoveCase{"WordRightFromABlankLine", "\r\n  x", "^F", {2, 3}},
        MoveCase{"WordRightOverPunctuation", "a.b", "^F", {1, 3}},
        MoveCase{"WordRightOnTheLastWordOfTheText", "abc def", "^F^F^F", {1, 8}},
        MoveCase{"WordLeftToTheEndOfThePreviousLine", "abc def\r\nghi", "<Down><C-Left>", {1, 8}},
        MoveCase{"WordLeftToTheWordStart", "abc, def", "<End>^A", {1, 6}},
        MoveCase{"WordLeftOverPunctuation", "abc, def", "<End>^A^A", {1, 1}},
        MoveCase{"WordLeftStopsOnABlankLine", "abc\r\n\r\nxyz", "<Down><Down>^A", {2, 1}},
        MoveCase{"WordLeftPastABlankLine", "abc\r\n\r\nxyz", "<Down><Down>^A^A", {1, 4}},
        MoveCase{"WordLeftAtTheTextStart", "abc", "^A", {1, 1}},
        // The window and the text.
        MoveCase{"ScreenTop", numberedLines(60), "<Down><Down><Right><C-Home>", {1, 2}},
        MoveCase{"ScreenTopAfterAPage", numberedLines(60), "<PgDn><Down><Down>^Q^E", {23, 1}},
        MoveCase{"ScreenBottom", numberedLines(60), "<C-End>", {22, 1}},
        MoveCase{"ScreenBottomByCtrlQ", numberedLines(60), "<PgDn>^Q^X", {44, 1}},
        MoveCase{"ScreenBottomOnAShortText", numberedLines(5), "<C-End>", {5, 1}},
        MoveCase{"FileEndAfterTheLastCharacter", numberedLines(30), "<C-PgDn>", {30, 4}},
        MoveCase{"FileEndByCtrlQ", numberedLines(30), "^Q^C", {30, 4}},
        MoveCase{"FileStart", numberedLines(30), "<C-PgDn><C-PgUp>", {1, 1}},
        MoveCase{"FileStartByCtrlQ", numberedLines(30), "<Down><End>^Q^R", {1, 1}},
        MoveCase{"PageDownKeepsTheRowAndColumn", numberedLines(60), "<Down><Right><PgDn>", {24, 2}},
        MoveCase{"PageDownOfTheThirtyLineText",
                 numberedLines(30),
                 "<Down><Down><Down><Down><PgDn>",
                 {27, 1}},
        MoveCase{"PageDownStopsAtTheLastLine",
                 numberedLines(30),
                 "<Down><Down><Down><Down>^C^C",
                 {30, 1}},
        MoveCase{"PageUpStopsAtTheFirstLine",
                 numberedLines(30),
                 "<Down><Down><Down><Down><PgUp>",
                 {1, 1}},
        MoveCase{"PageUpAfterTwoPages", numberedLines(60), "<PgDn>^C^R", {23, 1}},
        MoveCase{"ScrollDownTakesTheTopLineAlong", numberedLines(40), "^Z", {2, 1}},
        MoveCase{"ScrollDownKeepsTheCursorsLine",
                 numberedLines(40),
                 "<Down><Down><Down><Down>^Z",
                 {5, 1}},
        MoveCase{"ScrollUpAtTheTextStart", numberedLines(40), "^W", {1, 1}},
        // The position history.
        MoveCase{"GotoPreviousPositionAfterFileEnd",
                 numberedLines(30),
                 "<Down><Down><Right><Right>^Q^C^Q^P",
                 {3, 3}},
        MoveCase{"GotoPreviousPositionToggles",
                 numberedLines(30),
                 "<Down><Down><Right><Right>^Q^C^Q^P^Q^P",
                 {30, 4}},
        MoveCase{"GotoPreviousPositionAfterTyping", "abc\r\ndef", "<Down><End>xy<Up>^Q^P", {2, 6}}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// The window after the keys: rows 1 to 23 as text (the cursor stays on rows 1 to 22),
// the cursor, and where the status line says it is.
struct WindowCase {
  const char* name;
  std::string text;
  std::string keys;
  // Exactly 23 entries, one for each row below the status line, with an empty string for a blank
  // row. Both window() helpers produce this length, and the comparison fails on any other.
  std::vector<std::string> window;
  // Screen row and column. The column counts from 0 and is relative to the shifted window, unlike
  // the status position, which counts from 1 within the text.
  std::pair<int, int> cursor;
  // Left out where the row and column on screen already settle the case. The default lets those
  // cases end their initializer after the cursor.
  std::optional<ShownPosition> status = std::nullopt;
};
void PrintTo(const WindowCase& c, std::ostream* out) {
  *out << c.name;
}

// Numbered lines first to last on rows 1 on, blank rows below them.
std::vector<std::string> window(int first, int last) {
  std::vector<std::string> rows;
  // The row limit lets a caller name a range longer than the window, and the rest is dropped.
  for (int n = first; n <= last && rows.size() < 23; ++n)
    rows.push_back("L" + std::to_string(n));
  // Pads a short range: window(30, 30) is "L30" followed by 22 empty rows, the view after paging
  // to the very end.
  rows.resize(23);
  return rows;
}
// Rows 1 on as given, blank rows below them.
std::vector<std::string> window(std::vector<std::string> rows) {
  // Fills up with blank rows like the overload above. A single braced list as the argument selects
  // this overload, since the other one takes two numbers.
  rows.resize(23);
  return rows;
}

class CursorWindow : public testing::TestWithParam<WindowCase> {};

TEST_P(CursorWindow, ShowsTheGoldenWindow) {
  const WindowCase& c = GetParam();
  EditorSession s;
  s.dir().write("t.txt", c.text);
  // The rows are compared only once the editor waits for a key, when the typed keys have been
  // carried out.
  ASSERT_EQ(s.start("t.txt", c.keys), State::Paused);
  EXPECT_EQ(s.rows(1, 23), c.window);
  EXPECT_EQ(s.cursor(), c.cursor);
  // The status line is compared only for cases that give a position. It tells apart views that
  // look alike on screen, such as a cursor on the same row over a different line.
  if (c.status) {
    EXPECT_EQ(shownPosition(s.row(0)), *c.status);
  }
}

// From row 1, 21 steps down reach row 22, the lowest row the cursor may take. One more step has to
// scroll.
const std::string kDown21 = repeated("<Down>", 21);
// The first line has 122 characters, so its end is column 122. The cursor then stands in screen
// column 78, which means the window is shifted by 122 - 78 = 44 columns.
const std::string kFarRight = std::string(120, 'x') + "yz\r\nabc";
// What is left of that line with 44 columns shifted out: 120 - 44 = 76 of the x's, then "yz".
const std::string kFarRightShown = std::string(76, 'x') + "yz";

INSTANTIATE_TEST_SUITE_P(
    Cursor, CursorWindow,
    testing::Values(
        WindowCase{
            "LineDownToTheLowestCursorRow", numberedLines(60), kDown21, window(1, 23), {22, 0}},
        WindowCase{"LineDownFromTheLowestCursorRowScrollsOneLine",
                   numberedLines(60),
                   kDown21 + "<Down>",
                   window(2, 24),
                   {22, 0},
                   ShownPosition{23, 1}},
        WindowCase{"LineUpToTheTopRow",
                   numberedLines(60),
                   repeated("<Down>", 23) + repeated("<Up>", 21),
                   window(3, 25),
                   {1, 0}},
        WindowCase{"LineUpFromTheTopRowScrollsTheOtherWay",
                   numberedLines(60),
                   repeated("<Down>", 23) + repeated("<Up>", 22),
                   window(2, 24),
                   {1, 0}},
        WindowCase{"ScrollDownMovesTheTextUpUnderTheCursor",
                   numberedLines(40),
                   "<Down><Down><Down><Down>^Z",
                   window(2, 24),
                   {4, 0}},
        WindowCase{"ScrollDownTakesTheCursorOffTheTopRowToTheNewTop",
                   numberedLines(40),
                   "^Z",
                   window(2, 24),
                   {1, 0}},
        WindowCase{"FileEndPutsTheLastLineOnTheLowestCursorRow",
                   numberedLines(30),
                   "^Q^C",
                   window(9, 30),
                   {22, 3}},
        WindowCase{"ScrollDownStopsOnceTheLastLineIsOnTheLowestCursorRow",
                   numberedLines(30),
                   "^Q^C^Z",
                   window(9, 30),
                   {22, 3}},
        WindowCase{"ScrollUpAtTheTextStartDoesNothing",
                   numberedLines(40),
                   "<Down>^W",
                   window(1, 23),
                   {2, 0}},
        WindowCase{"PageDownFromTheLowestCursorRow",
                   numberedLines(60),
                   kDown21 + "<PgDn>",
                   window(23, 45),
                   {22, 0}},
        WindowCase{"ScrollUpFromTheLowestCursorRowTakesTheCursorUpALine",
                   numberedLines(60),
                   kDown21 + "<PgDn>^W",
                   window(22, 44),
                   {22, 0},
                   ShownPosition{43, 1}},
        WindowCase{"PageDownKeepsTheOldBottomRowInView",
                   numberedLines(60),
                   "<PgDn>",
                   window(23, 45),
                   {1, 0}},
        WindowCase{"PageDownNearTheEndShowsTheRestOfTheText",
                   numberedLines(30),
                   "<Down><Down><Down><Down><PgDn>",
                   window(23, 30),
                   {5, 0}},
        WindowCase{"PageDownAtTheEndLeavesTheLastLineOnTop",
                   numberedLines(30),
                   "<Down><Down><Down><Down><PgDn><PgDn>",
                   window(30, 30),
                   {1, 0}},
        WindowCase{"ALongJumpDownPutsTheLineOnTheLowestCursorRow",
                   numberedLines(60),
                   "<Down><Down><Down>^Q^C",
                   window(39, 60),
                   {22, 3}},
        WindowCase{"ALongJumpUpPutsTheLineOnTheTopRow",
                   numberedLines(60),
                   "<Down><Down><Down>^Q^C^Q^P",
                   window(4, 26),
                   {1, 0}},
        WindowCase{"FarRightColumnsShiftTheWindow",
                   kFarRight,
                   "<End>",
                   window({kFarRightShown}),
                   {1, 78},
                   ShownPosition{1, 123}},
        WindowCase{"AShortLineLiesLeftOfTheShiftedWindow",
                   kFarRight,
                   "<End><Down>",
                   window({kFarRightShown}),
                   {2, 78}},
        WindowCase{"LineStartShiftsTheWindowBack",
                   kFarRight,
                   "<End><Down><Home>",
                   window({std::string(79, 'x'), "abc"}),
                   {2, 0}},
        // Run out of lines after passing into a blank last line, the cursor shows in its
        // column 0.
        WindowCase{"WordRightIntoABlankLastLineShowsTheCursorInColumnOne",
                   "abc\r\n",
                   repeated("<Right>", 30) + "^F",
                   window({"abc"}),
                   {2, 0},
                   ShownPosition{2, 1}},
        WindowCase{"TypingInTheBlankLastLineAfterWordRight",
                   "abc\r\n",
                   repeated("<Right>", 30) + "^FQ",
                   window({"abc", "Q"}),
                   {2, 1}}),
    [](const testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// The line scrolled into view is stored on the way, losing its trailing blanks; the
// cursor's line start follows that store.
TEST(CursorWindowStore, ScrollUpKeepsTheCursorsLineWhenTheLineAboveShrinks) {
  EditorSession s;
  std::string text = numberedLines(21) + "\r\nL22    \r\n" +
                     numberedLines(60).substr(numberedLines(22).size() + 2);
  s.dir().write("t.txt", text);
  ASSERT_EQ(s.start("t.txt", "<PgDn>^W"), State::Paused);
  EXPECT_EQ(s.trimmed(1), "L22");
  EXPECT_EQ(s.cursor(), std::make_pair(2, 0));
  ASSERT_EQ(s.type("X^K^D"), State::Finished);
  std::string saved = s.dir().read("t.txt");
  EXPECT_NE(saved.find("\r\nL22\r\nXL23\r\nL24\r\n"), std::string::npos) << saved;
}

// The window cannot scroll, yet the last line is still visited on the way and stored.
TEST(CursorWindowStore, ScrollDownOnATextEndingInsideTheWindowVisitsTheLastLine) {
  EditorSession s;
  s.dir().write("t.txt", "abc\r\ndef   ");
  // Both lines are already in view, so the top line and the cursor must stay where they are. The
  // visit to the last line leaves no trace on screen and shows only in the saved file.
  ASSERT_EQ(s.start("t.txt", "^Z"), State::Paused);
  EXPECT_EQ(s.trimmed(1), "abc");
  EXPECT_EQ(s.cursor(), std::make_pair(1, 0));
  ASSERT_EQ(s.type("^K^D"), State::Finished);
  // The three blanks after "def" are gone, which proves that the line was stored although the
  // cursor never entered it. The 1Ah is the end mark written behind the text.
  EXPECT_EQ(s.dir().read("t.txt"), "abc\r\ndef\x1A");
}

// An offset beyond the text puts the cursor after the last character, also one so large
// that adding it to the text start would wrap around the 16-bit offsets.
TEST(CursorPlacement, APositionBeyondTheTextGoesToTheEndOfTheLastLine) {
  // The text has 8 bytes. 500 lies beyond it but still within the small work area, while the other
  // two are near the top of the 16-bit range. All three must end up in the same place.
  for (uint16_t offset : {uint16_t(500), uint16_t(64011), uint16_t(0xFFFF)}) {
    // A new host for each offset, since every round types a Q into the text.
    core::CoreHost core("abc\r\nxyz", 3, kCoreAreaSize);
    // Has to be set before edit(), because CoreEdit takes its starting position from the control
    // record.
    core.control.CursorOffset = offset;
    ASSERT_EQ(core.edit(), core::CoreHost::State::Paused) << offset;
    EXPECT_EQ(shownPosition(core.row(0)), (ShownPosition{2, 4})) << offset;
    EXPECT_EQ(core.machine().pc().video.cursorRow(), 2) << offset;
    EXPECT_EQ(core.machine().pc().video.cursorColumn(), 3) << offset;
    // Typing shows that the insertion point, and not just the displayed cursor, is at the end: the
    // Q must directly follow "xyz".
    ASSERT_EQ(core.type("Q^K^D"), core::CoreHost::State::Finished) << offset;
    EXPECT_EQ(core.text(), "abc\r\nxyzQ") << offset;
  }
}

TEST(CursorPlacement, CursorBeyondTheContentComesBackAsTheContentEnd) {
  core::CoreHost core("abc\r\nxyz", 3, kCoreAreaSize);
  // Five steps right from column 0 leave the cursor in column 5, two columns past the end of
  // "abc".
  ASSERT_EQ(core.edit("<Right><Right><Right><Right><Right>^K^D"), core::CoreHost::State::Finished);
  // The record can only express a place in the text, so the columns past the content are dropped
  // and the offset is that of the CR behind "abc".
  EXPECT_EQ(core.control.CursorOffset, 3);
}

// A line whose content reaches past column 248 (too long to break for want of room, or
// 249 columns ended by a bare LF and not yet stored) still leaves the cursor no further
// than column 248.
struct FarLineCase {
  const char* name;
  std::string text;
  uint16_t spare;  // free bytes behind the text
  // Starting offset of the cursor in the text. In the last case 250 is the "x": 249 letters and
  // one LF come before it.
  uint16_t cursor;
  std::string keys;
};
void PrintTo(const FarLineCase& c, std::ostream* out) {
  *out << c.name;
}

class FarLineEnd : public testing::TestWithParam<FarLineCase> {};

TEST_P(FarLineEnd, KeepsTheCursorOnItsLastColumn) {
  const FarLineCase& c = GetParam();
  // The area is sized from the text so that exactly the spare bytes stay free. With spare at 0
  // there is no room for even the two bytes of a line break, and the overlong line has to remain
  // whole.
  core::CoreHost core(c.text, 3, uint16_t(c.text.size() + 1527 + c.spare));
  core.control.CursorOffset = c.cursor;
  ASSERT_EQ(core.edit(c.keys), core::CoreHost::State::Paused) << c.keys;
  // Checks the column in the work area itself as well as the status line, which shows the same
  // column counted from 1: 248 becomes 249.
  EXPECT_EQ(core::wa().CursorColumn.index(), core::kLastCursorColumn.index()) << c.keys;
  EXPECT_EQ(shownPosition(core.row(0)).column, 249) << c.keys;
}

// Its content ends at column 250, two past the last cursor column.
const std::string kUnbreakable = std::string(250, 'a');  // with no room for the break's CR LF
// The letters fill columns 0 to 248, so the end of the line would be column 249, just one too far.
const std::string kBareLf249 = std::string(249, 'a') + "\n";

// Each command has a target beyond column 248: the line ends at 250 and 249, or the word "bc",
// which begins in column 249 after one letter and 248 blanks. The last case comes from the line
// below, where a step to the previous word leads to the end of the long line.
INSTANTIATE_TEST_SUITE_P(
    Cursor, FarLineEnd,
    testing::Values(FarLineCase{"EndOfALineTooLongToBreak", kUnbreakable, 0, 0, "<Esc><Esc><End>"},
                    FarLineCase{"WordRightOverBlanksToTheEndOfALineTooLongToBreak",
                                "a" + std::string(248, ' ') + "bc", 0, 0, "<Esc><Esc>^F"},
                    FarLineCase{"EndOfABareLfLineOf249Columns", kBareLf249, 500, 0, "<End>"},
                    FarLineCase{"WordLeftIntoABareLfLineOf249Columns", kBareLf249 + "x", 500, 250,
                                "^A"}),
    [](const testing::TestParamInfo<FarLineCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace editor
