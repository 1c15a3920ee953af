// KSEDIT in a real terminal used for ordinary work: lines typed with auto-indent, moves
// by cursor keys and by their control-key twins, a word and a line deleted, and the save.
#include <gtest/gtest.h>

#include "tests/e2e/ksedit_launch.h"
#include "tests/e2e/tmux_session.h"
#include "tests/temp_dir.h"

namespace e2e {
namespace {

TEST(KseditEditing, TypesMovesDeletesAndSavesWhatTheUserSees) {
  pc::TempDir dir;
  dir.write("t.txt", "end\r\n");
  TmuxSession::Options options = kseditIn(dir, "t.txt");
  TmuxSession tmux(options);
  ASSERT_TRUE(tmux.waitFor("C:T.TXT")) << tmux.dump();

  // To the empty last line, then three lines, the last two indented by the one above.
  tmux.sendKeys({"C-q", "C-c"});
  tmux.sendLiteral("if ok");
  tmux.sendKeys({"Enter"});
  tmux.sendLiteral("    say hi");
  tmux.sendKeys({"Enter"});
  tmux.sendLiteral("say bye");
  tmux.sendKeys({"Enter"});
  tmux.sendLiteral("done");
  ASSERT_TRUE(tmux.waitFor("      Line 5    Col 9")) << tmux.dump();
  auto screen = tmux.screen();
  EXPECT_EQ(screen[3], "    say hi");
  EXPECT_EQ(screen[4], "    say bye");
  EXPECT_EQ(screen[5], "    done");

  // Up a line by ^E, to its start by ^Q^S, a word right by ^F, and the word "say" and
  // the blank after it deleted by ^T twice.
  tmux.sendKeys({"C-e", "C-q", "C-s", "C-f", "C-t", "C-t"});
  ASSERT_TRUE(tmux.waitFor("      Line 4    Col 5")) << tmux.dump();
  EXPECT_EQ(tmux.screen()[4], "    bye");

  // Up by the arrow key, the line deleted by ^Y; down by the arrow, to the end by ^Q^D.
  tmux.sendKeys({"Up", "C-y"});
  ASSERT_TRUE(tmux.waitFor("      Line 3    Col 1")) << tmux.dump();
  tmux.sendKeys({"Down", "C-q", "C-d"});
  tmux.sendLiteral("!");
  tmux.sendKeys({"Left", "Left", "C-s", "Home", "C-d", "C-x", "Right", "End"});
  ASSERT_TRUE(tmux.waitFor("      Line 4    Col 10")) << tmux.dump();
  screen = tmux.screen();
  EXPECT_EQ(screen[3], "    bye");
  EXPECT_EQ(screen[4], "    done!");

  tmux.sendKeys({"C-k", "C-d"});
  ASSERT_TRUE(tmux.waitFor("EXIT=0")) << tmux.dump();
  EXPECT_EQ(dir.read("t.txt"), "end\r\nif ok\r\n    bye\r\n    done!\x1A");
  EXPECT_EQ(dir.read("t.bak"), "end\r\n");
}

}  // namespace
}  // namespace e2e
