// Editing commands in the running editor: the text they leave, the text-changed bit,
// the mode switches, the screen rows they move, and the block and markers following.
#include <gtest/gtest.h>

#include "tests/core_host.h"
#include "tests/editing_support.h"
#include "tests/editor_session.h"

namespace editor {
namespace {

// Feeds key scripts to the editor and compares what they leave. EditorSession runs it on a file in
// a temporary directory; core::CoreHost runs it on a text in memory with an area of this size, for
// the tests about missing space and about block and marker offsets. A script that ends the editor,
// as ^K^D does after saving, gives Finished; otherwise the run is Paused, the screen can be read,
// and type() goes on from there. Rows and cursor positions count from 0, with the status line in
// row 0, while the position shown on that line counts from 1.
constexpr uint16_t kCoreAreaSize = 0x4000;  // a small WorkArea, so space runs out soon

using State = EditorSession::State;

// The keys run on the text from its first character, and saved is compared byte for byte with the
// file. The name becomes part of the test's name, so it may hold only letters, digits and
// underscores and must be unique within the table.
struct EditCase {
  const char* name;
  std::string text;
  std::string keys;
  std::string saved;  // the file after ^K^D, without its closing 1Ah
};
void PrintTo(const EditCase& c, std::ostream* out) {
  *out << c.name;
}

class Edit : public testing::TestWithParam<EditCase> {};

TEST_P(Edit, SavesTheExpectedText) {
  const EditCase& c = GetParam();
  EditorSession s(3, kSavedAsDos);
  s.dir().write("t.txt", c.text);
  // A script that leaves the editor waiting for a key, as at a message not answered with <Esc>,
  // ends Paused and fails here.
  ASSERT_EQ(s.start("t.txt", c.keys + "^K^D"), State::Finished) << c.keys;
  EXPECT_EQ(s.dir().read("t.txt"), c.saved + "\x1A") << c.keys;
}

const std::string kWordsAbove = "abcde   fghij\r\nxyz";  // the second word above starts in column 8

// An X or Q typed last shows where the cursor ended. Smart tab from column 2 of xyz heads for
// column 8: in insert mode 8 - 2 = 6 blanks push z along, in overwrite mode the cursor only moves,
// and Q lands after 5 blanks of fill. Enter in overwrite mode also only moves, to the start of the
// next line or, on the last line, of the same one. A join of 200 and 100 characters is broken
// after 242, so 42 b stay and 58 go to the new line.
INSTANTIATE_TEST_SUITE_P(
    Editing, Edit,
    testing::Values(
        // Enter and line breaks.
        EditCase{"EnterBeyondTheContent", "abcdef", repeated("<Right>", 10) + "<Enter>x",
                 "abcdef\r\nx"},
        EditCase{"EnterMidLine", "abcdef", "<Right><Right><Right><Enter>", "abc\r\ndef"},
        EditCase{"EnterByCtrlM", "abcdef", "<Right><Right><Right>^M", "abc\r\ndef"},
        EditCase{"AutoIndentWithBlanks", "    text", "<End><Enter>x", "    text\r\n    x"},
        EditCase{"AutoIndentMovesTheSecondPart", "    text", "<End><Left><Left><Enter>",
                 "    te\r\n    xt"},
        EditCase{"NoAutoIndentAfterATab", "\ttext", "<End><Enter>x", "\ttext\r\nx"},
        EditCase{"NoAutoIndentWhenSwitchedOff", "    text", "^Q^I<End><Enter>x", "    text\r\nx"},
        EditCase{"OverwriteEnterOnTheLastLine", "abc", "<Right><Ins><Enter>X", "Xbc"},
        EditCase{"OverwriteEnterGoesToTheNextLine", "abc\r\ndef", "<Right><Ins><Enter>X",
                 "abc\r\nXef"},
        EditCase{"InsertLineMidLine", "abcdef", "<Right><Right><Right>^NX", "abcX\r\ndef"},
        EditCase{"InsertLineBeyondTheContent", "abc", "<Right><Right><Right><Right><Right>^N",
                 "abc\r\n"},
        // The tab key.
        EditCase{"SmartTabInInsertMode", kWordsAbove, "<Down><Right><Right><Tab>Q",
                 "abcde   fghij\r\nxy      Qz"},
        EditCase{"SmartTabInOverwriteMode", kWordsAbove, "<Down><Right><Right><Ins><Tab>Q",
                 "abcde   fghij\r\nxyz     Q"},
        EditCase{"SmartTabToTheEndOfTheLineAbove", "ab cd\r\nxyz",
                 "<Down><Right><Right><Right><Tab>Q", "ab cd\r\nxyz  Q"},
        // A TAB above is part of a word; with no fill behind it (in column 7) it joins two.
        EditCase{"SmartTabCountsATabAboveAsPartOfAWord", "abcdefg\tx y\r\nz", "<Down><Tab>Q",
                 "abcdefg\tx y\r\n          Qz"},
        // Beyond the content above, the first word of the cursor's own line is the target;
        // the line above, not visited before, loses its trailing blanks on the way.
        EditCase{"SmartTabPastTheLineAbove", "x\r\nab cd   \r\n      xyz",
                 "^Q^C<Home>" + repeated("<Right>", 7) + "<Tab>Q", "x\r\nab cd\r\n      Qxyz"},
        EditCase{"SmartTabInTheFirstLine", "abc", "<Right><Tab>Q", "aQbc"},
        EditCase{"TabModeInsertsATab", "abc", "^O^T<Tab>Q", "\tQabc"},
        // Deleting words, characters and lines.
        EditCase{"DeleteWordOnAWord", "foo bar", "^T", " bar"},
        EditCase{"DeleteWordOnBlanks", "foo   bar", "<Right><Right><Right>^T", "foobar"},
        EditCase{"DeleteWordOnADelimiter", "a,b", "<Right>^T", "ab"},
        EditCase{"DeleteWordOnATab", "a\tb", "<Right>^T", "ab"},
        EditCase{"DeleteWordBeyondTheContentJoinsAtTheCursor", "abc\r\ndef",
                 repeated("<Right>", 5) + "^T", "abc  def"},
        EditCase{"DeleteWordBeyondTheLastLine", "abc", repeated("<Right>", 5) + "^T", "abc"},
        EditCase{"DeleteWordOnABlankLineJoins", "\r\ndef", "^T", "def"},
        EditCase{"AJoinTooLongIsBrokenAgain",
                 std::string(200, 'a') + "\r\n" + std::string(100, 'b'), "<End>^T<Esc>",
                 std::string(200, 'a') + std::string(42, 'b') + "\r\n" + std::string(58, 'b')},
        // The remembered line start now lies inside the joined line; its line is found.
        EditCase{"GotoPreviousPositionIntoAJoinedLine", "L1\r\nL2\r\nL3", "<Down><BS>^Q^PX",
                 "XL1L2\r\nL3"},
        EditCase{"BackspaceInColumnZeroJoins", "abc\r\ndef", "<Down><BS>X", "abcXdef"},
        EditCase{"BackspaceInTheFirstColumnOfTheText", "abc", "<BS>", "abc"},
        EditCase{"BackspaceOverATab", "ab\tcd", "<Right><Right><Right><BS>X", "abXcd"},
        EditCase{"BackspaceByDel7F", "abc", "<End>^?", "ab"},
        EditCase{"BackspaceBeyondTheContent", "abc", repeated("<Right>", 5) + "<BS>X", "abc X"},
        EditCase{"DeleteChar", "abc", "<Del>", "bc"},
        EditCase{"DeleteCharOnATab", "\tx", "^G", "x"},
        EditCase{"DeleteCharNeverJoins", "ab\r\ncd", "<End><Del>", "ab\r\ncd"},
        EditCase{"DeleteToLineEnd", "abcdef\r\nx", "<Right><Right>^Q^Y", "ab\r\nx"},
        EditCase{"DeleteLine", "abc\r\ndef\r\nghi", "<Right>^YX", "Xdef\r\nghi"},
        EditCase{"DeleteLineOnTheLastLineKeepsIt", "abc\r\ndef", "<Down>^Y", "abc\r\n"},
        // The line undo and literal characters.
        EditCase{"RestoreLineBeforeTheStore", "abc", "XY^Q^L", "abc"},
        EditCase{"RestoreLineAfterTheStore", "abc\r\ndef", "XY<Down><Up>^Q^L", "XYabc\r\ndef"},
        EditCase{"LiteralBlankInsertsNothing", "abc", "^P Q", "Qabc"},
        EditCase{"LiteralCtrlA", "abc", "^P^A",
                 "\x01"
                 "abc"},
        EditCase{"LiteralTabIsARealTab", "abc", "^P<Tab>Q", "\tQabc"},
        // A key without a character code inserts nothing, and its scan code (3Bh ";",
        // 14h ^T) is neither inserted nor run.
        EditCase{"LiteralFunctionKey", "abc", "^P<F1>Q", "Qabc"},
        EditCase{"LiteralAltKey", "abc def", "^P<Alt-T>", "abc def"}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// changed tells whether ^K^Q has to ask before it leaves, which is how the test sees the
// text-changed bit.
struct ChangeCase {
  const char* name;
  std::string text;
  std::string keys;
  bool changed;
};
void PrintTo(const ChangeCase& c, std::ostream* out) {
  *out << c.name;
}

class TextChanged : public testing::TestWithParam<ChangeCase> {};

// ^K^Q asks before leaving a changed text.
TEST_P(TextChanged, IsSetByEveryEditingCommand) {
  const ChangeCase& c = GetParam();
  EditorSession s;
  s.dir().write("t.txt", c.text);
  State state = s.start("t.txt", c.keys + "^K^Q");
  if (c.changed) {
    ASSERT_EQ(state, State::Paused);
    EXPECT_EQ(s.trimmed(24), "File modified. Save it? (Y/N)");
  } else {
    EXPECT_EQ(state, State::Finished);
  }
}

// The bit follows the command, not its effect: ^Q^Y at the end of a line and Backspace in the
// first column of the text change no character and still set it. Literal input that inserts
// nothing leaves it clear, as does Enter in overwrite mode, which moves the cursor.
INSTANTIATE_TEST_SUITE_P(
    Editing, TextChanged,
    testing::Values(ChangeCase{"CursorMovement", "abc\r\ndef", "<Down><End>^F^A<PgDn>^Q^C^Q^P",
                               false},
                    ChangeCase{"NewLineInInsertMode", "abc", "<Enter>", true},
                    ChangeCase{"NewLineInOverwriteMode", "abc\r\ndef", "<Ins><Enter>", false},
                    ChangeCase{"InsertLine", "abc", "^N", true},
                    ChangeCase{"DeleteLineOfABlankLastLine", "", "^Y", true},
                    ChangeCase{"DeleteToLineEndAtTheEnd", "abc", "<End>^Q^Y", true},
                    ChangeCase{"DeleteWordJoiningNothing", "abc", "<End>^T", true},
                    ChangeCase{"DeleteCharBeyondTheContent", "abc", "<End><Del>", true},
                    ChangeCase{"BackspaceInTheFirstColumnOfTheText", "abc", "<BS>", true},
                    ChangeCase{"TabInTheFirstLine", "abc", "<Tab>", true},
                    ChangeCase{"TabInTabMode", "abc", "^O^T<Tab>", true},
                    ChangeCase{"ModeSwitches", "abc", "<Ins>^Q^I^O^T^V", false},
                    ChangeCase{"RestoreLine", "abc", "^Q^L", true},
                    ChangeCase{"LiteralBlank", "abc", "^P ", false},
                    ChangeCase{"LiteralFunctionKey", "abc", "^P<F1>", false},
                    ChangeCase{"LiteralCtrlA", "abc", "^P^A", true}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// Keeps one session per test: open() starts it and expects it paused, and the test then reads rows
// or sends more keys with type().
class EditScreen : public testing::Test {
 protected:
  // A failed ASSERT leaves only this helper; the test body goes on after it.
  void open(const std::string& text, std::string_view keys) {
    s.dir().write("t.txt", text);
    ASSERT_EQ(s.start("t.txt", keys), State::Paused);
  }
  std::string status() { return s.row(0); }
  EditorSession s;
};

TEST_F(EditScreen, ModeSwitchesShowOnTheStatusLine) {
  open("abc", "");
  // Each mode has its own place on the line: columns 24 to 29, 31 to 36 and 38 to 40. A mode
  // switched off leaves blanks there.
  EXPECT_EQ(status().substr(24, 6), "Insert");
  EXPECT_EQ(status().substr(31, 6), "Indent");
  EXPECT_EQ(status().substr(38, 3), "   ");
  s.type("<Ins>^Q^I^O^T");
  EXPECT_EQ(status().substr(24, 6), "      ");
  EXPECT_EQ(status().substr(31, 6), "      ");
  EXPECT_EQ(status().substr(38, 3), "Tab");
  s.type("^V^Qi^O^T");
  EXPECT_EQ(status().substr(24, 17), "Insert Indent    ");
}

TEST_F(EditScreen, EnterOpensARowBelowTheCursor) {
  open(numberedLines(30), "<End><Enter>");
  EXPECT_EQ(s.rows(1, 4), (std::vector<std::string>{"L1", "", "L2", "L3"}));
  // The new blank row pushes the text down by one, so row 23 shows L22 instead of L23.
  EXPECT_EQ(s.trimmed(23), "L22");
  EXPECT_EQ(s.cursor(), std::make_pair(2, 0));
}

TEST_F(EditScreen, EnterOnTheLowestCursorRowScrollsTheWindow) {
  open(numberedLines(30), repeated("<Down>", 21) + "<End><Enter>");
  EXPECT_EQ(s.trimmed(1), "L2");
  EXPECT_EQ(s.rows(21, 23), (std::vector<std::string>{"L22", "", "L23"}));
  EXPECT_EQ(s.cursor(), std::make_pair(22, 0));
  EXPECT_EQ(shownPosition(status()), (ShownPosition{23, 1}));
}

TEST_F(EditScreen, InsertLineLeavesTheCursorAtTheBreak) {
  // ^N breaks the line at column 3 and leaves the cursor there, where Enter would take it to the
  // next row.
  open("abcdef\r\nL2", "<Right><Right><Right>^N");
  EXPECT_EQ(s.rows(1, 3), (std::vector<std::string>{"abc", "def", "L2"}));
  EXPECT_EQ(s.cursor(), std::make_pair(1, 3));
}

TEST_F(EditScreen, DeleteLineRemovesTheRowAndDrawsTheBottomRow) {
  open(numberedLines(30), "<Down>^Y");
  EXPECT_EQ(s.rows(1, 3), (std::vector<std::string>{"L1", "L3", "L4"}));
  EXPECT_EQ(s.trimmed(23), "L24");
  EXPECT_EQ(s.cursor(), std::make_pair(2, 0));
}

TEST_F(EditScreen, BackspaceJoinRemovesTheRowAndDrawsTheBottomRow) {
  open(numberedLines(30), "<Down><BS>");
  EXPECT_EQ(s.rows(1, 2), (std::vector<std::string>{"L1L2", "L3"}));
  EXPECT_EQ(s.trimmed(23), "L24");
  EXPECT_EQ(s.cursor(), std::make_pair(1, 2));
}

TEST_F(EditScreen, SmartTabOnALineAboveThatFillsTheBufferIsRefusedWithTheBell) {
  std::string full(248, 'y');
  // The target b stands in column 1, so the tab needs one blank, but a line holds at most 248
  // characters and this one is full.
  open(" b\r\n" + full, "<Down><Tab>");
  EXPECT_EQ(s.machine().backend().bells(), 1);
  EXPECT_EQ(shownPosition(status()), (ShownPosition{2, 1}));
  ASSERT_EQ(s.type("^K^D"), State::Finished);
  EXPECT_EQ(s.dir().read("t.txt"), " b\r\n" + full + "\x1A");
}

TEST_F(EditScreen, TypingInColumn248IsRefusedWithTheBell) {
  open("abc", repeated("<Right>", 248) + "x");
  EXPECT_EQ(s.machine().backend().bells(), 1);
  // Columns 0 to 247 can hold a character; the cursor may stand in column 248, shown as 249, but
  // typing there is refused.
  EXPECT_EQ(shownPosition(status()), (ShownPosition{1, 249}));
}

TEST_F(EditScreen, LiteralCharEchoesCtrlP) {
  open("abc", "^P");
  // The prefix shows while the editor waits for the key it applies to, and goes away with that
  // key.
  EXPECT_EQ(status().substr(0, 2), "^P");
  s.type("^A");
  EXPECT_EQ(status().substr(0, 2), "  ");
  EXPECT_EQ(s.trimmed(1), "Aabc") << "01h shows as A";
}

// The tab key looks at the line above with drawing off; a line there too long to load is
// broken, and the message still shows on the status row.
TEST_F(EditScreen, SmartTabUnderATooLongLineShowsTheMessageOnTheStatusRow) {
  open("x\r\n" + std::string(249, 'a') + " b\r\nyz", "^Q^C<Home><Tab>");
  EXPECT_EQ(s.trimmed(0), "Line too long - CR inserted. Press <ESC>");
  EXPECT_EQ(s.trimmed(3), "yz");
  s.type("<Esc>");
  EXPECT_EQ(shownPosition(status()), (ShownPosition{4, 243}))
      << "aligned with the end of the first part";
  ASSERT_EQ(s.type("^K^D"), State::Finished);
  EXPECT_EQ(s.dir().read("t.txt"), "x\r\n" + std::string(242, 'a') + "\r\n" + std::string(7, 'a') +
                                       " b\r\n" + std::string(242, ' ') + "yz\x1A");
}

// A text that leaves `free` bytes of the core's area unused: "ab", "cd" and filler lines.
std::string textLeaving(int free) {
  // size is the text length that leaves the wanted number of bytes over. Filler lines take 70 + 2
  // = 72 bytes each and are added while a whole one fits; the remaining 0 to 71 bytes are made up
  // with z and no line end, so the length comes out exact.
  std::size_t size = kCoreAreaSize - 1 - core::kTextOffset - 1 - free;
  std::string text = "ab\r\ncd\r\n";
  while (text.size() + 72 <= size)
    text += std::string(70, 'y') + "\r\n";
  return text + std::string(size - text.size(), 'z');
}

TEST(EditOutOfSpace, EnterWithoutRoomForTheBreakChangesNothing) {
  std::string text = textLeaving(1);
  core::CoreHost core(text, 3, kCoreAreaSize);
  // The break needs two bytes, CR and LF, and only one is left.
  ASSERT_EQ(core.edit("<Right><Enter>"), core::CoreHost::State::Paused);
  EXPECT_EQ(core.row(0).substr(0, 32), "ERROR: Out of space. Press <ESC>");
  ASSERT_EQ(core.type("<Esc>^K^D"), core::CoreHost::State::Finished);
  EXPECT_EQ(core.text(), text);
  EXPECT_EQ(core.control.CursorOffset, 1);
}

// The tab key first stores the grown line, with drawing off: the message shows, and
// drawing is on again after it.
TEST(EditOutOfSpace, TabOnAGrownLineKeepsTheLineUnstoredAndTheScreenDrawn) {
  std::string text = textLeaving(0);
  core::CoreHost core(text, 3, kCoreAreaSize);
  // X goes into the line being edited without needing room in the area; the tab needs that line
  // stored first, and there the missing byte shows.
  ASSERT_EQ(core.edit("<Down>X<Tab>"), core::CoreHost::State::Paused);
  EXPECT_EQ(core.row(0).substr(0, 32), "ERROR: Out of space. Press <ESC>");
  core.type("<Esc>Q");
  // Q is typed behind X and drawn: the refused store has cost neither the grown line nor the
  // drawing.
  EXPECT_EQ(core.row(2).substr(0, 5), "XQcd ");
  // The two Backspaces take Q and X out again, so the line has its old length and fits when ^K^D
  // saves.
  ASSERT_EQ(core.type("<BS><BS>^K^D"), core::CoreHost::State::Finished);
  EXPECT_EQ(core.text(), text);
}

// The block and the markers, set by the host or the test, follow the edits.
struct FollowCase {
  const char* name;
  std::string text;
  std::string keys;
  uint16_t begin, end, marker;  // before: offsets from the text start
  uint16_t newBegin, newEnd, newMarker;
};
void PrintTo(const FollowCase& c, std::ostream* out) {
  *out << c.name;
}

class MarksFollow : public testing::TestWithParam<FollowCase> {};

TEST_P(MarksFollow, TheEdits) {
  const FollowCase& c = GetParam();
  core::CoreHost core(c.text, 3, kCoreAreaSize);
  core.control.BlockBegin = c.begin;
  core.control.BlockEnd = c.end;
  core.setMarker(0, c.marker);
  ASSERT_EQ(core.edit(c.keys + "^K^D"), core::CoreHost::State::Finished);
  EXPECT_EQ(core.control.BlockBegin, c.newBegin) << core.text();
  EXPECT_EQ(core.control.BlockEnd, c.newEnd) << core.text();
  EXPECT_EQ(core.marker(0), c.newMarker) << core.text();
}

// In "abcdef\r\nghi" the block runs from c to e and the marker stands on h.
const std::string kMarked = "abcdef\r\nghi";

// XY typed in front adds 2 to each offset. ^Q^Y at offset 3 removes d, e and f: the block's end at
// 4 lies in the removed part and drops to 3, and the marker goes from 9 to 6. ^Y removes 8 bytes,
// line end included, so the block collapses to 0 and the marker moves to 1. The smart tab puts 6
// blanks in at offset 15 + 2 = 17: marks on 17 go to 23, the one on 16 stays.
INSTANTIATE_TEST_SUITE_P(
    Editing, MarksFollow,
    testing::Values(
        FollowCase{"TypingInFront", kMarked, "XY", 2, 4, 9, 4, 6, 11},
        FollowCase{"TypingBehind", kMarked, "<End>XY", 2, 4, 9, 2, 4, 11},
        FollowCase{"TypingInside", kMarked, "<Right><Right><Right>XY", 2, 4, 9, 2, 6, 11},
        FollowCase{"DeleteCharInFront", kMarked, "<Del>", 2, 4, 9, 1, 3, 8},
        FollowCase{"BackspaceOverTheBlockBegin", kMarked, "<Right><Right><Right><BS>", 2, 4, 9, 1,
                   3, 8},
        FollowCase{"EnterInFront", kMarked, "<Right><Enter>", 2, 4, 9, 4, 6, 11},
        FollowCase{"DeleteToLineEndInside", kMarked, "<Right><Right><Right>^Q^Y", 2, 4, 9, 2, 3, 6},
        FollowCase{"DeleteLineHoldingTheBlock", kMarked, "^Y", 2, 4, 9, 0, 0, 1},
        FollowCase{"JoinBringsTheNextLineUp", "abc\r\ndef", "<Down><BS>", 5, 7, 6, 3, 5, 4},
        FollowCase{"SmartTabMovesTheTextAlong", kWordsAbove, "<Down><Right><Right><Tab>", 16, 17,
                   17, 16, 23, 23}),
    [](const testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace editor
