// The edit window: how text rows are drawn, the block highlight, the view following the
// cursor, and the status line.
#include "core/display.h"

#include <gtest/gtest.h>

#include "core/cursor_commands.h"
#include "core/text_buffer.h"
#include "tests/core_host.h"

namespace core {
namespace {

using State = CoreHost::State;

// The status line and the block share one attribute, which is also that of control bytes in the
// text. A test can tell them apart only by the cell it looks at.
constexpr uint8_t kText = 0x1E, kStatus = 0x70, kBlock = 0x70;

TEST(DrawTextRow, TabsControlBytesAndHighBytes) {
  using namespace std::string_literals;
  // The s suffix keeps the whole literal: converted from a plain character pointer, the text would
  // end at the 00 byte. The cursor stays on the first line, so the two lines under test are drawn
  // but not edited.
  CoreHost host("cursor\r\nabcde\tX\r\n\x01\x00\xFF\x7F\x80\xFE\r\n"s);
  ASSERT_EQ(host.edit(), State::Paused);
  // The tab stands in column 5 and fills up to column 7, which puts the X in column 8.
  EXPECT_EQ(host.trimmed(2), "abcde   X");
  // A control byte appears as the character 64 places higher: 01 as A and 00 as @. The other bytes
  // appear as single glyphs in the text colour.
  EXPECT_EQ(host.trimmed(3), "A@☺⌂Ç■");
  EXPECT_EQ(host.attribute(3, 0), kStatus) << "control bytes in colour 2";
  EXPECT_EQ(host.attribute(3, 1), kStatus);
  EXPECT_EQ(host.attribute(3, 2), kText);
  EXPECT_EQ(host.attribute(3, 3), kText);
}

TEST(DrawTextRow, WithTheViewShiftedATabShowsOnlyItsVisibleColumns) {
  CoreHost host(std::string(120, 'c') + "\r\nabcde\tXY\r\n");
  // The cursor in column 100 shifts every row by 22 columns.
  ASSERT_EQ(host.command([] { GotoPosition(Position(wa().textStart() + 100)); }), State::Finished);
  // The cursor's column 100 is shown in screen column 78, so the shift is 100 - 78 = 22.
  EXPECT_EQ(wa().LeftColumn, 22);
  EXPECT_EQ(wa().CursorScreenColumn, 78);
  // DrawTextRow takes the target row and the shift from the work area, so both are set before the
  // call. With a shift of 6, the tab in columns 5 to 7 keeps two visible blanks, and "XY" follows
  // from column 8.
  host.command([] {
    wa().LeftColumn = 6;
    wa().DrawRow = 2;
    DrawTextRow(NextLineStart(wa().textStart()).value());
  });
  EXPECT_EQ(host.row(2).substr(0, 4), "  XY");
}

TEST(DrawTextRow, ALongLineFillsTheWindowAndTheLastCellStaysBlank) {
  CoreHost host("x\r\n" + std::string(100, 'L') + "\r\n");
  host.edit();
  // 79 of the 100 letters are shown, and the 80th cell stays blank.
  EXPECT_EQ(host.row(2), std::string(79, 'L') + " ");
}

TEST(Block, ShownInColour3FromItsBeginToItsEnd) {
  CoreHost host("cursor\r\nfirst line\r\nsecond line\r\n");
  // Offsets count from the start of the text: "cursor" with its CR LF takes 8 bytes, and "first "
  // another 6.
  host.control.BlockBegin = 8 + 6;     // "line" of the first line
  // The first line takes 12 bytes with its CR LF, so the second starts at 20 and the end is 23.
  // The end is exclusive: the "o" at 23 keeps the text colour.
  host.control.BlockEnd = 8 + 12 + 3;  // up to "sec"
  // Added to the flags with an OR, so the modes the host has set stay on.
  host.control.ModeFlags |= kBlockShown;
  host.edit();
  // Turns a run of cells into digits, 3 for the block and 1 for everything else, so one string
  // comparison covers the whole run.
  auto colours = [&](int row, int from, int to) {
    std::string out;
    for (int c = from; c <= to; ++c)
      out += host.attribute(row, c) == kBlock ? '3' : '1';
    return out;
  };
  EXPECT_EQ(colours(2, 0, 9), "1111113333");
  EXPECT_EQ(host.attribute(2, 79), kBlock) << "the block goes on past the line end";
  EXPECT_EQ(colours(3, 0, 5), "333111");
}

TEST(ShowCursorLine, JumpsPutTheCursorLineOnTheSecondLastRow) {
  std::string text;
  for (int i = 1; i <= 60; ++i)
    text += "line " + std::to_string(i) + "\r\n";
  CoreHost host(text);
  auto lineStart = [](int n) {
    Position p = wa().textStart();
    for (int i = 1; i < n; ++i)
      p = NextLineStart(p).value();
    return p;
  };
  host.command([&] {
    GotoPosition(lineStart(33));  // ten lines beyond the window
    FinishScreen();
    EXPECT_EQ(wa().CursorRow, 22);
    EXPECT_EQ(host.trimmed(1), "line 12");
    EXPECT_EQ(host.trimmed(23), "line 34");
    GotoPosition(lineStart(34));  // one line further: the window scrolls by one
    FinishScreen();
    EXPECT_EQ(wa().CursorRow, 22);
    EXPECT_EQ(host.trimmed(1), "line 13");
    EXPECT_EQ(host.trimmed(23), "line 35");
    GotoPosition(lineStart(11));  // two lines above the top
    FinishScreen();
    EXPECT_EQ(wa().CursorRow, 1);
    EXPECT_EQ(host.trimmed(1), "line 11");
    EXPECT_EQ(host.trimmed(3), "line 13");
  });
}

// A text whose first line is a bare LF: stepping back over lines finds no start for the
// second line, so the view is counted forward from the top. The cursor starts on line 2
// or 3, so that line 1 is never stored (a store would give it a CR).
class BareLineFeedFirst : public ::testing::Test {
 protected:
  // The text is built before host exists, which is why text() is static.
  BareLineFeedFirst() : host(text()) {}
  void startOnLine(int n) { host.control.CursorOffset = uint16_t(n == 2 ? 1 : 9); }
  static std::string text() {
    std::string t = "\n";
    for (int i = 2; i <= 40; ++i)
      t += "line " + std::to_string(i) + "\r\n";
    return t;
  }
  static Position lineStart(int n) {
    Position p = wa().textStart();
    for (int i = 1; i < n; ++i)
      p = NextLineStart(p).value();
    return p;
  }
  CoreHost host;
};

TEST_F(BareLineFeedFirst, AJumpToTheLastCursorRowWithEveryRowPending) {
  startOnLine(2);
  ASSERT_EQ(host.command([&] {
    MarkAllPending();
    GotoPosition(lineStart(23));
    FinishScreen();
    EXPECT_EQ(wa().CursorRow, 22);
    EXPECT_EQ(host.trimmed(1), "line 2");
    EXPECT_EQ(host.trimmed(22), "line 23");
  }),
            State::Finished);
}

TEST_F(BareLineFeedFirst, MovingUpTwoLinesToTheFirstShowsTheLineBetween) {
  startOnLine(3);
  host.command([&] {
    wa().TopLine = lineStart(3);
    GotoPosition(lineStart(3));
    RedrawAll();
    FinishScreen();
    EXPECT_EQ(host.trimmed(1), "line 3");
    GotoPosition(wa().textStart());
    FinishScreen();
    EXPECT_EQ(wa().CursorRow, 1);
    EXPECT_EQ(host.trimmed(1), "");
    EXPECT_EQ(host.trimmed(2), "line 2");
    EXPECT_EQ(host.trimmed(3), "line 3");
  });
}

TEST(StatusLine, ShowsModesAndTheNameWhereTheWindowHasRoom) {
  struct Case {
    uint8_t mode;
    uint16_t flags;
    // Pairs of a column in the status row and the text that must, or must not, stand there.
    std::vector<std::pair<int, std::string>> shown, absent;
  };
  // The name fields have fixed columns, and the width decides which of them fit. In a row of 40
  // cells "Indent" ends at column 36, but "Tab" at 38 would need a cell past the end.
  const Case cases[] = {
      {3,
       kInsertMode | kAutoIndent | kTabMode,
       {{24, "Insert"}, {31, "Indent"}, {38, "Tab"}, {42, "C:TEST.TXT"}},
       {}},
      {3, 0, {{6, "Line 1"}, {16, "Col 1"}}, {{24, "Insert"}, {31, "Indent"}, {38, "Tab"}}},
      {1, kInsertMode | kAutoIndent | kTabMode, {{24, "Insert"}, {31, "Indent"}}, {{38, "Tab"}}},
  };
  for (const auto& c : cases) {
    CoreHost host("text", c.mode);
    host.control.ModeFlags = c.flags;
    host.edit();
    std::string status = host.row(0);
    for (const auto& [column, text] : c.shown)
      EXPECT_EQ(status.substr(column, text.size()), text) << int(c.mode);
    for (const auto& [column, text] : c.absent)
      EXPECT_NE(status.substr(column, text.size()), text) << int(c.mode);
    EXPECT_EQ(host.attribute(0, 6), c.mode == 1 ? kStatus : kStatus);
    if (c.mode == 1) {
      EXPECT_EQ(status.size(), 40u);
    }
  }
}

TEST(StatusLine, NumbersAreLeftAlignedAndAShorterOneClearsTheLongerOne) {
  std::string text;
  for (int i = 0; i < 12; ++i)
    text += std::string(120, 'w') + "\r\n";
  CoreHost host(text);
  host.control.ModeFlags = kTabMode;
  host.control.CursorOffset = 11 * 122 + 100;
  // Builds the complete row of 80 cells. Comparing all of it also catches digits left behind by a
  // longer number, such as a "12" where "1" belongs.
  auto status = [](std::string line, std::string column) {
    std::string row(80, ' ');
    for (auto [at, field] : {std::pair{6, "Line " + line},
                             {16, "Col " + column},
                             {38, std::string("Tab")},
                             {42, std::string("C:TEST.TXT")}})
      row.replace(std::size_t(at), field.size(), field);
    return row;
  };
  ASSERT_EQ(host.edit(), State::Paused);
  EXPECT_EQ(host.row(0), status("12", "101"));
  // The jump to the text start shortens both numbers at once, the line from two digits to one and
  // the column from three to one.
  ASSERT_EQ(host.type("^Q^R"), State::Paused);
  EXPECT_EQ(host.row(0), status("1", "1"));
  for (int c = 0; c < 80; ++c)
    ASSERT_EQ(host.attribute(0, c), kStatus) << c;
  EXPECT_EQ(host.machine().pc().video.cursorRow(), 1) << "the cursor back in the text";
  EXPECT_EQ(host.machine().pc().video.cursorColumn(), 0);
}

TEST(StatusLine, ANameLongerThanTheRowStopsAtItsEnd) {
  CoreHost host("first\r\nsecond\r\n");
  char name[72] = "C:\\DIR\\a_very_long_file_name_that_goes_on_and_on_and_on.txt";
  // The record holds only a pointer, so the array has to stay in scope while edit() runs.
  host.control.FileNameBuffer = FarPtr::to(name);
  host.edit();
  // The name starts in column 42, which leaves 80 - 42 = 38 cells. The drive stays, the directory
  // is left out, and the letters appear in upper case.
  EXPECT_EQ(host.row(0).substr(42), "C:A_VERY_LONG_FILE_NAME_THAT_GOES_ON_A");
  EXPECT_EQ(host.trimmed(1), "first") << "the text row below keeps its line";
}

TEST(StatusLine, KeepsOldNumbersWhileKeysAreTypedAhead) {
  CoreHost host("text");
  host.edit();
  // Four letters typed from column 0 leave the cursor in column 4, shown as 5. The empty type()
  // call lets the editor work through the queue before the row is read.
  host.backend().typeAhead("abcd");
  host.type("");
  EXPECT_EQ(host.row(0).substr(20, 3), "5  ") << "after the queue is used up";
}

}  // namespace
}  // namespace core
