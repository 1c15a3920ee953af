// The loop's edges: single high bytes bound in the tables, exit keys ahead of the tables,
// the echo of a three-key sequence, where LeaveCore leaves the cursor and what it hands
// back, and a resumed edit.
#include "core/command_loop.h"

#include <gtest/gtest.h>

#include <string>

#include "core/command_table.h"
#include "core/work_area.h"
#include "tests/core_host.h"

namespace core {
namespace {

using State = CoreHost::State;

std::string lines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i)
    text += "line " + std::to_string(i) + "\r\n";
  return text;
}

TEST(CommandLoopEdges, ByteFFRunsTheFirstSingleFFEntryAnd7FDeletesLeft) {
  CoreHost host(lines(60));
  ASSERT_EQ(host.edit("<PgDn>"), State::Paused);
  Position top = wa().TopLine;
  ASSERT_EQ(host.type("\xC2\xA0"), State::Paused);  // FFh
  EXPECT_LT(wa().TopLine, top) << "FFh scrolls up like ^W";
  CoreHost other("ab");
  ASSERT_EQ(other.edit("<End>^?^KD"), State::Finished);
  EXPECT_EQ(other.text(), "a");
}

TEST(CommandLoopEdges, OnlyCommandsMoveThePositionHistory) {
  CoreHost host("abc\r\ndef\r\n");
  ASSERT_EQ(host.edit("<Down>"), State::Paused);
  Position first = wa().textStart();
  EXPECT_EQ(wa().PreviousPosition.line, first);
  EXPECT_EQ(wa().PreviousPosition.column.index(), 0);
  ASSERT_EQ(host.type("xy"), State::Paused);
  EXPECT_EQ(wa().PreviousPosition.line, first);
  ASSERT_EQ(host.type("<Right>"), State::Paused);
  EXPECT_EQ(wa().PreviousPosition.column.index(), 2);
  EXPECT_EQ(wa().EarlierPosition.line, first);
  EXPECT_EQ(wa().EarlierPosition.column.index(), 0);
}

TEST(CommandLoopEdges, ExitKeysComeBeforeTheTables) {
  static const uint8_t exitKeys[] = {1, 0x0E, 3, 0x0B, 0x0B, 0x01, 2, 0x19, 0x01, 0};
  {
    CoreHost host("abc\r\n");
    host.control.ExitKeys = exitKeys;
    ASSERT_EQ(host.edit("^N"), State::Finished);
    EXPECT_EQ(host.exitCode(), 0);
    EXPECT_EQ(host.text(), "abc\r\n") << "InsertLine did not run";
  }
  {
    CoreHost host("abc\r\n");
    host.control.ExitKeys = exitKeys;
    ASSERT_EQ(host.edit("^K^K"), State::Paused);
    EXPECT_EQ(host.row(0).substr(0, 6), "^K^K  ") << "the echo grows with the second key";
    EXPECT_EQ(wa().EchoWidth, 4);
    ASSERT_EQ(host.type("a"), State::Finished);
    EXPECT_EQ(host.exitCode(), 1);
  }
  {
    CoreHost host("abc\r\n");
    host.control.ExitKeys = exitKeys;
    ASSERT_EQ(host.edit("^Yx^KD"), State::Finished);
    EXPECT_EQ(host.text(), "abc\r\n") << "a partial exit key hides DeleteLine";
  }
}

TEST(CommandLoopEdges, LeavingPutsTheCursorBelowTheWindowAndHoldsItToTheContent) {
  CoreHost host("abc\r\ndef\r\n");
  ASSERT_EQ(host.edit("<Down><End><Right><Right>^KD"), State::Finished);
  EXPECT_EQ(host.control.CursorOffset, 8);
  auto& video = host.machine().pc().video;
  EXPECT_EQ(video.cursorRow(), 23) << "the console window's last row";
  EXPECT_EQ(video.cursorColumn(), 0);
  ASSERT_EQ(host.edit(), State::Paused);
  EXPECT_EQ(wa().CurrentLine, wa().textStart() + 5);
  EXPECT_EQ(wa().CursorColumn.index(), 3);
}

TEST(CommandLoopEdges, AResumedEditLeavesTheScreenAndCursorAlone) {
  CoreHost host("abc\r\ndef\r\n");
  ASSERT_EQ(host.edit("<Down><Right>^Ks"), State::Finished);
  host.control.ModeFlags |= kResumeEdit;
  host.control.CursorOffset = 0;
  ASSERT_EQ(host.edit(), State::Paused);
  EXPECT_EQ(wa().CurrentLine, wa().textStart() + 5);
  EXPECT_EQ(wa().CursorColumn.index(), 1);
}

}  // namespace
}  // namespace core

namespace core {
namespace {

TEST(CommandLoopEdges, AMessageLeftOnTheRowStaysUntilTheNextKey) {
  std::string line = std::string(100, 'x') + "\r\n";
  CoreHost host(line + line + line + line + line + line, 3, uint16_t(kTextOffset + 1100));
  ASSERT_EQ(host.edit("a<Down>"), State::Paused);
  EXPECT_EQ(host.trimmed(0).substr(0, 9), "WARNING: ");
  EXPECT_EQ(host.attribute(0, 0), 0x70);
  ASSERT_EQ(host.type("<Up>"), State::Paused);
  EXPECT_EQ(host.row(0).substr(6, 5), "Line ");
}

}  // namespace
}  // namespace core

namespace core {
namespace {

// A NUL, which the LineBuffer holds as tab fill, in the last cursor column has no column
// to its right to skip to: on a line of 249 columns ended by a bare LF, or on a line too
// long that found no room to break. The cursor steps back off it instead.
TEST(CommandLoopEdges, FillInTheLastCursorColumnSendsTheCursorBack) {
  struct Case {
    const char* name;
    std::string text;
    uint16_t spare;  // free bytes behind the text
    const char* keys;
    uint16_t column;
  };
  for (const Case& c :
       {Case{"NulEndingABareLfLine", std::string(248, 'a') + '\0' + "\n", 500, "<End>", 247},
        Case{"NulInALineTooLongToBreak", std::string(248, 'a') + '\0' + "bc", 0, "<Esc><Esc><End>",
             247}}) {
    CoreHost host(c.text, 3, uint16_t(c.text.size() + 1527 + c.spare));
    ASSERT_EQ(host.edit(c.keys), State::Paused) << c.name;
    EXPECT_EQ(wa().CursorColumn.index(), c.column) << c.name;
    ASSERT_EQ(host.type("x^K^D"), State::Finished) << c.name;
  }
}

}  // namespace
}  // namespace core
