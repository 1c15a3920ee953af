// KSEDIT on terminals of other heights than 25 rows: the window fills the height, the
// bottom row stays the front end's, a resize while editing keeps the place, and a terminal
// too small is refused before anything is drawn.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/ksedit_launch.h"
#include "tests/e2e/tmux_session.h"
#include "tests/editing_support.h"
#include "tests/temp_dir.h"

namespace e2e {
namespace {

// Runs the editor in a tmux pane of a chosen size and checks what it draws, where the cursor
// stands and what it saves. This helper changes only the size in the launch options; the tests
// wait for a text to appear before they read, since the program draws in its own time. screen()
// counts rows from 0, so terminal row 24 is screen()[23]. Row 0 holds the status line, the last
// row the command line, and the text lies between.
TmuxSession::Options ksedit(const pc::TempDir& dir, const std::string& file, int columns,
                            int rows) {
  TmuxSession::Options options = kseditIn(dir, file);
  options.columns = columns;
  options.rows = rows;
  return options;
}

using editor::numberedLines;

TEST(TerminalSize, On80x24TheFrontEndsMessagesStandOnRow24) {
  pc::TempDir dir;
  TmuxSession tmux(ksedit(dir, "new.txt", 80, 24));
  ASSERT_TRUE(tmux.waitFor("Creating New File: C:\\NEW.TXT")) << tmux.dump();
  EXPECT_EQ(tmux.screen()[23].rfind("Creating New File: C:\\NEW.TXT", 0), 0u) << tmux.dump();
  ASSERT_TRUE(tmux.waitFor(kCommandLine)) << tmux.dump();
  EXPECT_EQ(tmux.screen()[23], kCommandLine) << tmux.dump();
}

TEST(TerminalSize, On100x40TheTextFillsRows2To39AndColumnsBeyond80StayBlank) {
  pc::TempDir dir;
  dir.write("long.txt", numberedLines(100));
  TmuxSession tmux(ksedit(dir, "long.txt", 100, 40));
  ASSERT_TRUE(tmux.waitFor(kCommandLine)) << tmux.dump();
  // The command line alone does not show that the text is drawn; L38 belongs in the last text row,
  // screen[38].
  ASSERT_TRUE(tmux.waitFor("L38")) << tmux.dump();
  auto screen = tmux.screen();
  EXPECT_EQ(screen[0].substr(0, 16), "      Line 1    ") << tmux.dump();
  for (int row = 1; row <= 38; ++row)
    EXPECT_EQ(screen[row], "L" + std::to_string(row)) << tmux.dump();
  EXPECT_EQ(screen[39], kCommandLine);
  // cells() fills each row to the full 100 columns, so indexes 80 to 99 exist even where tmux
  // printed less.
  auto cells = tmux.cells();
  for (int row = 0; row < 40; ++row)
    for (int column = 80; column < 100; ++column) {
      EXPECT_EQ(cells[row][column].glyph, " ") << row << "," << column;
      EXPECT_EQ(cells[row][column].background, -1) << row << "," << column;
    }
}

TEST(TerminalSize, AResizeKeepsTheCursorsLineAndTypingLandsAtTheCursor) {
  pc::TempDir dir;
  dir.write("long.txt", numberedLines(100));
  TmuxSession tmux(ksedit(dir, "long.txt", 80, 25));
  ASSERT_TRUE(tmux.waitFor(kCommandLine)) << tmux.dump();
  for (int i = 0; i < 29; ++i)
    tmux.sendKeys({"Down"});
  tmux.sendKeys({"Right", "Right"});
  ASSERT_TRUE(tmux.waitFor("Line 30   Col 3")) << tmux.dump();
  EXPECT_EQ(tmux.screen()[1], "L9") << tmux.dump();

  tmux.resize(80, 40);
  ASSERT_TRUE(tmux.waitFor("L46")) << tmux.dump();
  auto screen = tmux.screen();
  EXPECT_EQ(screen[39], kCommandLine) << tmux.dump();
  EXPECT_EQ(screen[1], "L9") << "the top line stays while the cursor's line fits";
  EXPECT_EQ(screen[22], "L30") << tmux.dump();
  // Column 3 as shown is index 2 of L30, between the 3 and the 0.
  tmux.sendLiteral("X");
  ASSERT_TRUE(tmux.waitFor("L3X0")) << tmux.dump();
  EXPECT_EQ(tmux.screen()[22], "L3X0") << tmux.dump();
  EXPECT_EQ(tmux.cursor().row, 22);
  EXPECT_EQ(tmux.cursor().column, 3);
  for (int i = 0; i < 10; ++i)
    tmux.sendKeys({"Down"});
  ASSERT_TRUE(tmux.waitFor("Line 40   Col 4")) << tmux.dump();

  // Back on 25 rows line 40 would stand below the last cursor row: it comes to that row.
  tmux.resize(80, 25);
  ASSERT_TRUE(tmux.waitFor("L19")) << tmux.dump();
  ASSERT_TRUE(tmux.waitFor(kCommandLine)) << tmux.dump();
  screen = tmux.screen();
  EXPECT_EQ(screen[0].substr(0, 20), "      Line 40   Col ") << tmux.dump();
  EXPECT_EQ(screen[1], "L19") << tmux.dump();
  EXPECT_EQ(screen[22], "L40") << tmux.dump();
  EXPECT_EQ(screen[23], "L41") << tmux.dump();
  EXPECT_EQ(screen[24], kCommandLine) << tmux.dump();
  tmux.sendLiteral("Y");
  ASSERT_TRUE(tmux.waitFor("L40Y")) << tmux.dump();
  EXPECT_EQ(tmux.cursor().row, 22);
  EXPECT_EQ(tmux.cursor().column, 4);
  tmux.sendKeys({"C-k", "C-d"});
  ASSERT_TRUE(tmux.waitFor("EXIT=0")) << tmux.dump();
  std::string expected = numberedLines(100);
  expected.replace(expected.find("L30\r"), 3, "L3X0");
  expected.replace(expected.find("L40\r"), 3, "L40Y");
  EXPECT_EQ(dir.read("long.txt"), expected + "\x1A");
}

TEST(TerminalSize, ATerminalTooSmallIsRefusedAndLeftAsItWas) {
  struct Case {
    int columns, rows;
  };
  // Each case misses one limit by one and meets the other: 4 rows where 5 are needed, 39 columns
  // where 40 are.
  for (Case c : {Case{80, 4}, Case{39, 25}}) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    pc::TempDir dir;
    dir.write("notes.txt", "text\r\n");
    TmuxSession tmux(ksedit(dir, "notes.txt", c.columns, c.rows));
    ASSERT_TRUE(tmux.waitFor("EXIT=1")) << tmux.dump();
    auto screen = tmux.screen();
    std::string all;
    // The message has 61 characters and wraps in a 39-column pane, so the rows are joined before
    // the search. The first row then ends after "least" and the blank opens the next one, where
    // the cutting of trailing blanks cannot lose it.
    for (const auto& row : screen)
      all += row;
    EXPECT_NE(all.find("ksedit: the terminal must have at least 5 rows and 40 columns"),
              std::string::npos)
        << tmux.dump();
    // The alternate screen is off and the cursor visible, as in a terminal no program has taken
    // over.
    EXPECT_EQ(tmux.display("#{alternate_on}"), "0");
    EXPECT_EQ(tmux.display("#{cursor_flag}"), "1");
    EXPECT_EQ(dir.read("notes.txt"), "text\r\n");
  }
}

}  // namespace
}  // namespace e2e
