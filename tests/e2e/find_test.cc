// KSEDIT in a real terminal finding and replacing: a find with options, find-next, and a
// replacement whose question is answered yes and no, with its blinking cursor.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/e2e/ksedit_launch.h"
#include "tests/e2e/tmux_session.h"
#include "tests/temp_dir.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

TEST(KseditFind, FindsWithOptionsRepeatsAndReplacesWithTheQuestion) {
  pc::TempDir dir;
  dir.write("t.txt", "The cat sat.\r\nA Cat, a dog.\r\nconcatenate cat\r\n");
  TmuxSession::Options options = kseditIn(dir, "t.txt");
  TmuxSession tmux(options);
  ASSERT_TRUE(tmux.waitFor("C:T.TXT")) << tmux.dump();

  // Whole words in either case: the cursor lands right after each one.
  tmux.sendKeys({"C-q", "C-f"});
  ASSERT_TRUE(tmux.waitFor("Find:")) << tmux.dump();
  tmux.sendLiteral("cat");
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitFor("Options:")) << tmux.dump();
  tmux.sendLiteral("uw");
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitFor("      Line 1    Col 8 ")) << tmux.dump();
  tmux.sendKeys({"C-l"});
  ASSERT_TRUE(tmux.waitFor("      Line 2    Col 6 ")) << tmux.dump();
  tmux.sendKeys({"C-l"});
  ASSERT_TRUE(tmux.waitFor("      Line 3    Col 16 ")) << tmux.dump();
  tmux.sendKeys({"C-l"});
  ASSERT_TRUE(tmux.waitFor("Search string not found. Press <ESC>")) << tmux.dump();
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitFor("      Line 3    Col 16 ")) << tmux.dump();

  // Every cat in either case, from the top, each one asked about.
  tmux.sendKeys({"C-q", "C-a"});
  ASSERT_TRUE(tmux.waitFor("Find: cat")) << tmux.dump();
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitFor("Replace with:")) << tmux.dump();
  tmux.sendLiteral("dog");
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitFor("Options: uw")) << tmux.dump();
  tmux.sendLiteral("gu");
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitFor("Replace (Y/N):")) << tmux.dump();
  auto cells = tmux.cells();
  EXPECT_NE(cells[0][9].background, cells[0][8].background) << "Y stands out from the question";
  EXPECT_EQ(cells[0][8].background, cells[0][10].background);

  // The cursor goes back and forth between the occurrence and the question.
  bool atText = false, atQuestion = false;
  for (auto end = std::chrono::steady_clock::now() + 3s;
       !(atText && atQuestion) && std::chrono::steady_clock::now() < end;) {
    TmuxSession::Position at = tmux.cursor();
    atText |= at.row == 1 && at.column == 7;
    atQuestion |= at.row == 0 && at.column == 15;
    std::this_thread::sleep_for(40ms);
  }
  EXPECT_TRUE(atText);
  EXPECT_TRUE(atQuestion);

  tmux.sendLiteral("y");
  ASSERT_TRUE(tmux.waitFor("The dog sat.")) << tmux.dump();
  // The Cat of line 2 and the one inside concatenate stay; the last one goes.
  tmux.sendLiteral("n");
  tmux.sendLiteral("N");
  tmux.sendLiteral("Y");
  ASSERT_TRUE(tmux.waitFor("concatenate dog")) << tmux.dump();
  ASSERT_TRUE(tmux.waitFor("      Line 3    Col 16 ")) << tmux.dump();
  auto screen = tmux.screen();
  EXPECT_EQ(screen[1], "The dog sat.");
  EXPECT_EQ(screen[2], "A Cat, a dog.");

  tmux.sendKeys({"C-k", "C-d"});
  ASSERT_TRUE(tmux.waitFor("EXIT=0")) << tmux.dump();
  EXPECT_EQ(dir.read("t.txt"), "The dog sat.\r\nA Cat, a dog.\r\nconcatenate dog\r\n\x1A");
}

}  // namespace
}  // namespace e2e
