// Blocks and markers in the running core: marking, hiding, the markers, and copying,
// moving and deleting the block, written as texts with the cursor, block and marker in them.
#include "core/block_commands.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/cursor_commands.h"
#include "core/display.h"
#include "core/text_buffer.h"
#include "tests/block_notation.h"
#include "tests/core_host.h"

namespace core {
namespace {

using State = CoreHost::State;

// One scenario: a text with its marks, the keys typed into it and what they leave. Brackets stand
// for a shown block, braces for a hidden one, | for the cursor and @ for marker 0; a closing
// bracket ahead of the opening one is a block whose end lies before its begin.
struct BlockCase {
  const char* name;
  std::string before;  // in the notation of block_notation.h
  std::string keys;
  std::string after;
  bool changed;  // the text-changed bit
};
// GoogleTest finds this by the argument's type and prints the name for a failing case instead of
// the struct's raw bytes.
void PrintTo(const BlockCase& c, std::ostream* out) {
  *out << c.name;
}

class BlockScenario : public testing::TestWithParam<BlockCase> {};

// Sets the block, cursor and marker directly in the control block, so a case depends on no
// commands but those it types. The outcome is gathered into a MarkedText again, and one comparison
// covers the text and all its marks.
TEST_P(BlockScenario, LeavesTheTextCursorBlockAndMarker) {
  const BlockCase& c = GetParam();
  MarkedText start = parseMarked(c.before);
  CoreHost core(start.text);
  if (start.shown) core.control.ModeFlags |= kBlockShown;
  core.control.BlockBegin = start.begin;
  core.control.BlockEnd = start.end;
  core.control.CursorOffset = start.cursor;
  core.setMarker(0, start.marker);
  // The closing ^K^D leaves the editor, and the marks are compared only then: a cursor or mark
  // beyond a line's end has by that time settled at the end of the line's content.
  ASSERT_EQ(core.edit(c.keys + "^K^D"), State::Finished) << c.keys;
  const ControlBlock& after = core.control;
  MarkedText result{core.text(),    after.CursorOffset, after.BlockBegin,
                    after.BlockEnd, core.marker(0),     (after.ModeFlags & kBlockShown) != 0};
  EXPECT_EQ(result, parseMarked(c.after)) << c.keys;
  EXPECT_EQ((after.ChangeFlags & kTextChanged) != 0, c.changed);
}

// ^K^T takes the word under the cursor, or the one before it when the cursor stands on a delimiter
// or line end, and puts the cursor on its first byte. Hiding flips just the shown bit, so both
// offsets survive and a second ^K^H brings the same block back.
INSTANTIATE_TEST_SUITE_P(
    Marking, BlockScenario,
    testing::Values(
        BlockCase{"BeginAndEnd", "ab|cdef", "^K^B<Right><Right>^K^K", "ab[cd]|ef", false},
        BlockCase{"ByFunctionKeys", "ab|cdef", "<F7><Right><Right><F8>", "ab[cd]|ef", false},
        BlockCase{"AcrossTwoLines", "a|bc\r\ndef", "^K^B<Down>^K^K", "a[bc\r\nd]|ef", false},
        BlockCase{"EndBeyondTheContentSettlesAtItsEnd", "abc|\r\nx", "<Right><Right>^K^K",
                  "[abc]|\r\nx", false},
        BlockCase{"WordUnderTheCursor", "foo b|ar baz", "^K^T", "foo |[bar] baz", false},
        BlockCase{"WordEndsAtADelimiter", "x=f|oo.bar", "^K^T", "x=|[foo].bar", false},
        BlockCase{"WordBeforeTheDelimitersUnderTheCursor", "foo bar| , baz", "^K^T",
                  "foo |[bar] , baz", false},
        BlockCase{"WordBeforeALineEnd", "abc def|\r\nghi", "^K^T", "abc |[def]\r\nghi", false},
        BlockCase{"HideBlock", "a[bc]d", "^K^H", "|a{bc}d", false},
        BlockCase{"HideBlockTwiceShowsTheSameBlock", "a[bc]d", "^K^H^K^H", "|a[bc]d", false}),
    [](const testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

// A marker set beyond the line's end is recorded at offset 3, behind abc, not at the cursor's
// column 5. Going to a block mark needs only its offset, so a hidden or inverted block can still
// be reached.
INSTANTIATE_TEST_SUITE_P(
    Markers, BlockScenario,
    testing::Values(BlockCase{"SetBeyondTheLineEndRecordsTheContentEnd", "ab|c\r\nxyz",
                              "<End><Right><Right>^K0<Down>^Q0", "abc@|\r\nxyz", false},
                    BlockCase{"SetOnAnEditedLine", "a|bc", "XY^K0<End>", "aXY@bc|", true},
                    BlockCase{"GotoBlockBeginSettlesTheLoadedLinesMarks", "|abcdef",
                              "<Right>^K^B<Right><Right>^K^K^Q^B", "a|[bc]def", false},
                    BlockCase{"GotoBlockEnd", "a[bc\r\nde]f|", "^Q^K", "a[bc\r\nde]|f", false},
                    BlockCase{"GotoBlockBeginOfAHiddenBlock", "a{bc}d|", "^Q^B", "a|{bc}d", false},
                    BlockCase{"GotoAnInvertedBlocksEnd", "ab]cd[e|", "^Q^K", "ab]|cd[e", false}),
    [](const testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

// The block's marks go to the copy, which starts at the cursor. An offset behind the insertion
// grows by the block's length: the marker at 5 in ab[cd]e@f moves to 7 when cd goes in at 2. A
// cursor strictly inside the block is refused, while one at either edge is accepted.
INSTANTIATE_TEST_SUITE_P(
    Copy, BlockScenario,
    testing::Values(BlockCase{"AtBlockBeginGoesInFront", "ab|[cd]ef", "^K^C", "ab|[cd]cdef", true},
                    BlockCase{"AtBlockEndGoesBehind", "ab[cd]|ef", "^K^C", "abcd|[cd]ef", true},
                    BlockCase{"InsideIsRefused", "ab[c|d]ef", "^K^C", "ab[c|d]ef", false},
                    BlockCase{"BeyondTheLineEndIsPadded", "[ab]\r\nxy|", "<Right><Right>^K^C",
                              "ab\r\nxy  |[ab]", true},
                    BlockCase{"BeforeTheBlock", "|x [ab] y", "^K^C", "|[ab]x ab y", true},
                    BlockCase{"AfterTheBlock", "x [ab] y|", "^K^C", "x ab y|[ab]", true},
                    BlockCase{"WholeLines", "[L1\r\n]L2\r\n|L3", "^K^C", "L1\r\nL2\r\n|[L1\r\n]L3",
                              true},
                    BlockCase{"AMarkerBehindMovesOn", "ab|[cd]e@f", "^K^C", "ab|[cd]cde@f", true},
                    BlockCase{"HiddenBlock", "ab|{cd}ef", "^K^C", "ab|{cd}ef", false},
                    BlockCase{"EmptyBlock", "a[]b|cd", "^K^C", "a[]b|cd", false},
                    BlockCase{"InvertedBlock", "a]b|c[d", "^K^C", "a]b|c[d", false}),
    [](const testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

// A move acts as a copy followed by a removal, and a marker inside the old block feels both. With
// the target in front, the copy pushes the marker from 3 to 5 and the removal brings it back to 3,
// behind x; with the target behind, only the removal counts, 3 - 2 = 1. A cursor at an edge leaves
// the bytes as they were, yet the text-changed bit is set.
INSTANTIATE_TEST_SUITE_P(
    Move, BlockScenario,
    testing::Values(
        BlockCase{"AtBlockBeginLeavesAnEmptyBlock", "ab|[cd]ef", "^K^V", "ab|[]cdef", true},
        BlockCase{"AtBlockEndLeavesTheText", "ab[cd]|ef", "^K^V", "ab|[cd]ef", true},
        BlockCase{"InsideIsRefused", "ab[c|d]ef", "^K^V", "ab[c|d]ef", false},
        BlockCase{"BeyondTheLineEndIsPadded", "[ab]\r\nxy|", "<Right><Right>^K^V", "\r\nxy  |[ab]",
                  true},
        BlockCase{"BeforeTheBlock", "|x [ab] y", "^K^V", "|[ab]x  y", true},
        BlockCase{"AfterTheBlock", "x [ab] y|", "^K^V", "x  y|[ab]", true},
        BlockCase{"AMarkerInsideStaysBehindMovedBack", "x [a@b] y|", "^K^V", "x@  y|[ab]", true},
        BlockCase{"AMarkerInsideBlockMovedInFront", "|x [a@b] y", "^K^V", "|[ab]x@  y", true},
        BlockCase{"HiddenBlock", "ab|{cd}ef", "^K^V", "ab|{cd}ef", false}),
    [](const testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

// Afterwards the empty block lies at the start of the line it began in, and the cursor is in that
// line in the column it had, cut to the line's length. A marker inside moves back by the block's
// length: 3 - 2 = 1 in ab[c@d]ef, while 1 - 2 in [a@b]c stops at 0.
INSTANTIATE_TEST_SUITE_P(
    Delete, BlockScenario,
    testing::Values(
        BlockCase{"InOneLine", "ab[cd]e|f", "^K^Y", "[]abef|", true},
        BlockCase{"EmptyBlockTakesTheCursorToItsLine", "ab\r\ncd[]ef\r\ngh|", "^K^Y",
                  "ab\r\n[]cd|ef\r\ngh", true},
        BlockCase{"InvertedBlock", "a]bc[d|", "^K^Y", "a]bc[d|", false},
        BlockCase{"HiddenBlock", "a{bc}d|", "^K^Y", "a{bc}d|", false},
        BlockCase{"CursorBeforeKeepsItsColumn", "a|bc\r\nd[ef\r\ng]hi", "^K^Y", "abc\r\n[]d|hi",
                  true},
        BlockCase{"CursorInsideKeepsItsColumn", "abc\r\nd[e|f\r\ng]hi", "^K^Y", "abc\r\n[]dh|i",
                  true},
        BlockCase{"CursorAfterKeepsItsColumn", "abc\r\nd[ef\r\ng]hi\r\nxyz|", "^K^Y",
                  "abc\r\n[]dhi|\r\nxyz", true},
        BlockCase{"AMarkerInsideMovesBack", "ab[c@d]ef|", "^K^Y", "[]a@bef|", true},
        BlockCase{"AMarkerInsideNeverFallsBelowTheTextStart", "[a@b]c|", "^K^Y", "@[]c|", true},
        // The previous position lay in a line that went: it is now the block's line.
        BlockCase{"PreviousPositionInsideTheBlock", "L1\r\nab[cd\r\nef|gh\r\nij]kl\r\nL5",
                  "^K^Y^Q^P", "L1\r\n[]ab|kl\r\nL5", true}),
    [](const testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

TEST(Markers, EachOfTheFourIsSetAndFoundAgain) {
  CoreHost core("line one\r\nline two\r\nline three\r\nline four");
  // Marker n in column n + 1 of line n + 1.
  ASSERT_EQ(core.edit("<Right>^K0<Down><Right>^K1<Down><Right>^K2<Down><Right>^K3^Q^R"),
            State::Paused);
  // The lines start at 0, 10, 20 and 32, so the markers lie at 0 + 1, 10 + 2, 20 + 3 and 32 + 4.
  const uint16_t expected[] = {1, 12, 23, 36};
  for (int n = 0; n < 4; ++n)
    EXPECT_EQ(core.marker(n), expected[n]) << n;
  for (int n : {2, 0, 3, 1}) {
    ASSERT_EQ(core.type("^Q" + std::to_string(n) + "^K^D"), State::Finished);
    EXPECT_EQ(core.control.CursorOffset, expected[n]) << n;
    core.edit();
  }
}

constexpr uint8_t kBlockColour = 0x70, kTextColour = 0x1E;

// PendingRow tells which way was taken: at 1 the window is waiting to be redrawn, at TextHeight +
// 1 nothing is. One row is enough only when the block was already shown and the mark moved within
// the line; otherwise other rows may change colour too.
TEST(MarkBlock, RedrawsTheLineWhenTheMarkWasInItAndTheWholeWindowOtherwise) {
  CoreHost host("abcdef\r\nline two\r\n");
  host.command([&] {
    WorkArea& w = wa();
    const uint8_t allDrawn = uint8_t(w.TextHeight + 1);
    FinishScreen();
    w.CursorColumn = Column(3);
    MarkBlockEnd();  // the block was hidden
    EXPECT_EQ(w.PendingRow, 1);
    EXPECT_EQ(host.attribute(1, 2), kBlockColour) << "the cursor's row is drawn at once";
    FinishScreen();
    w.CursorColumn = Column(4);
    MarkBlockEnd();  // shown, and its end was in this line
    EXPECT_EQ(w.PendingRow, allDrawn);
    // Columns count from 0 and the block's end is exclusive: an end at column 4 colours cells 0 to
    // 3.
    EXPECT_EQ(host.attribute(1, 3), kBlockColour);
    EXPECT_EQ(host.attribute(1, 4), kTextColour);
    w.CursorColumn = Column(1);
    MarkBlockBegin();  // the begin was in this line too, at the text start
    EXPECT_EQ(w.PendingRow, allDrawn);
    EXPECT_EQ(host.attribute(1, 0), kTextColour);
    // On the next line neither mark lies in the loaded line.
    GotoPosition(NextLineStart(w.CurrentLine).value());
    FinishScreen();
    MarkBlockEnd();
    EXPECT_EQ(w.PendingRow, 1);
    FinishScreen();
    EXPECT_EQ(host.attribute(1, 5), kBlockColour) << "the other rows follow";
  });
}

std::string numberedLines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i)
    text += "L" + std::to_string(i) + "\r\n";
  return text;
}

uint16_t lineOffset(const std::string& text, int line) {
  std::size_t at = 0;
  for (int i = 1; i < line; ++i)
    at = text.find('\n', at) + 1;
  return uint16_t(at);
}

TEST(MoveBlock, WithTheTopLineInsideTheWindowStartsAtTheBlocksEnd) {
  const std::string text = numberedLines(60);
  CoreHost core(text);
  core.control.ModeFlags |= kBlockShown;
  core.control.BlockBegin = lineOffset(text, 11);
  core.control.BlockEnd = lineOffset(text, 31);
  core.control.CursorOffset = lineOffset(text, 45);  // puts L24, inside the block, on row 1
  ASSERT_EQ(core.edit(), State::Paused);
  ASSERT_EQ(core.row(1).substr(0, 4), "L24 ");
  ASSERT_EQ(core.type("^K^V"), State::Paused);
  // L1 to L10, L31 to L44, then the moved L11 to L30.
  EXPECT_EQ(core.row(1).substr(0, 4), "L31 ");
  // L31 to L44 are 14 lines on rows 1 to 14, which puts the moved block, and the cursor at its
  // start, on row 15.
  EXPECT_EQ(core.row(15).substr(0, 4), "L11 ");
  EXPECT_EQ(core.machine().pc().video.cursorRow(), 15);
}

// A block that begins inside a line leaves that line joined to the rest of the one it
// ends in; a window that started inside the block or right behind it then starts at the
// joined line, not in the middle of it.
TEST(MoveBlock, WithTheTopLineInOrBehindABlockFromMidLineStartsAtTheJoinedLine) {
  const std::string text = numberedLines(60);
  struct Case {
    uint16_t blockEnd, cursor;
    const char* joined;
    const char* next;
  };
  for (Case c :
       {Case{uint16_t(lineOffset(text, 31) + 1), lineOffset(text, 45), "L1131 ",
             "L32 "},                                                            // L|31, L24 on top
        Case{lineOffset(text, 31), lineOffset(text, 52), "L11L31 ", "L32 "}}) {  // L31 on top
    CoreHost core(text);
    core.control.ModeFlags |= kBlockShown;
    core.control.BlockBegin = uint16_t(lineOffset(text, 11) + 3);  // L11|
    core.control.BlockEnd = c.blockEnd;
    core.control.CursorOffset = c.cursor;
    ASSERT_EQ(core.edit(), State::Paused);
    ASSERT_EQ(core.type("^K^V"), State::Paused);
    // In the first case L11 meets the 31 that is left of L31, in the second the whole of L31. The
    // window's top has to go back to where L11 starts, or row 1 would show only the second half.
    EXPECT_EQ(wa().TopLine, LineStartOf(wa().TopLine)) << c.joined;
    EXPECT_EQ(core.row(1).substr(0, std::strlen(c.joined)), c.joined);
    EXPECT_EQ(core.row(2).substr(0, 4), c.next) << c.joined;
  }
}

TEST(CopyBlock, WithoutRoomChangesNothingButTheBit) {
  // Room for 1000 text bytes; the block of 600 does not fit twice.
  std::string text;
  for (int i = 0; i < 10; ++i)
    text += std::string(58, 'x') + "\r\n";
  CoreHost host(text, 3, uint16_t(kTextOffset + 1000 + 1));
  host.control.BlockEnd = 600;
  host.control.ModeFlags |= kBlockShown;
  host.control.CursorOffset = 600;
  ASSERT_EQ(host.edit("^K^C"), State::Paused);
  EXPECT_EQ(host.trimmed(0), "ERROR: Out of space. Press <ESC>");
  ASSERT_EQ(host.type("<Esc>^K^D"), State::Finished);
  EXPECT_EQ(host.text(), text);
  EXPECT_EQ(host.control.BlockBegin, 0);
  EXPECT_EQ(host.control.BlockEnd, 600);
  EXPECT_TRUE(host.control.ChangeFlags & kTextChanged);
}

TEST(CopyAndMoveBlock, OfMoreThanHalfTheSpaceFindNoRoom) {
  // The copy would take the text past 65,535 bytes.
  std::string text;
  while (text.size() < 33000)
    text += std::string(48, 'x') + "\r\n";
  // The text is 33,000 bytes of lines and 4 of tail, so a second block makes 66,004; held in 16
  // bits that sum would wrap to 468 and seem to fit. A move needs the same room, though its result
  // would be no longer than before.
  for (const char* keys : {"^K^C", "^K^V"}) {
    CoreHost host(text + "tail");
    host.control.BlockEnd = uint16_t(text.size());
    host.control.ModeFlags |= kBlockShown;
    host.control.CursorOffset = uint16_t(text.size() + 2);
    ASSERT_EQ(host.edit(keys), State::Paused) << keys;
    EXPECT_EQ(host.trimmed(0), "ERROR: Out of space. Press <ESC>") << keys;
    ASSERT_EQ(host.type("<Esc>^K^D"), State::Finished) << keys;
    EXPECT_TRUE(host.text() == text + "tail") << keys << ": the text changed";
    EXPECT_EQ(host.control.BlockEnd, text.size()) << keys;
  }
}

}  // namespace
}  // namespace core
