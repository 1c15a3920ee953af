// KSEDIT in a real terminal working with blocks: a block of two lines marked and copied,
// another moved and a third deleted, one written to a file and read back, and the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/e2e/ksedit_launch.h"
#include "tests/e2e/tmux_session.h"
#include "tests/temp_dir.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// Polls until the text rows from row 1 on read as given.
bool waitForText(TmuxSession& tmux, const std::vector<std::string>& rows) {
  auto deadline = std::chrono::steady_clock::now() + 5s;
  for (;;) {
    auto screen = tmux.screen();
    if (std::equal(rows.begin(), rows.end(), screen.begin() + 1)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
}

TEST(KseditBlocks, CopyMoveDeleteWriteAndReadGiveTheSavedText) {
  pc::TempDir dir;
  dir.write("t.txt", "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n");
  TmuxSession::Options options = kseditIn(dir, "t.txt");
  TmuxSession tmux(options);
  ASSERT_TRUE(tmux.waitFor("C:T.TXT")) << tmux.dump();

  // Lines one and two marked by F7 and F8, copied in front of five.
  tmux.sendKeys({"F7", "Down", "Down", "F8", "Down", "Down", "C-k", "C-c"});
  ASSERT_TRUE(waitForText(tmux, {"one", "two", "three", "four", "one", "two", "five", ""}))
      << tmux.dump();

  // Line three marked by ^K^B and ^K^K, moved to the end of the text.
  tmux.sendKeys({"Up", "Up", "C-k", "C-b", "Down", "C-k", "C-k", "C-q", "C-c", "C-k", "C-v"});
  ASSERT_TRUE(waitForText(tmux, {"one", "two", "four", "one", "two", "five", "three", ""}))
      << tmux.dump();
  ASSERT_TRUE(tmux.waitFor("      Line 7    Col 1")) << "the cursor on the moved line\n"
                                                     << tmux.dump();

  // Line four deleted.
  tmux.sendKeys({"C-q", "C-r", "Down", "Down", "F7", "Down", "F8", "C-k", "C-y"});
  ASSERT_TRUE(waitForText(tmux, {"one", "two", "one", "two", "five", "three", ""})) << tmux.dump();

  // The first two lines written to a file, then read in at the end.
  tmux.sendKeys({"C-q", "C-r", "F7", "Down", "Down", "F8", "C-k", "C-w"});
  ASSERT_TRUE(tmux.waitFor("Write block to file:")) << tmux.dump();
  tmux.sendLiteral("blk.txt");
  tmux.sendKeys({"Enter", "C-q", "C-c", "C-k", "C-r"});
  ASSERT_TRUE(tmux.waitFor("Read block from file: blk.txt")) << "the name is offered again\n"
                                                             << tmux.dump();
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(waitForText(tmux, {"one", "two", "one", "two", "five", "three", "one", "two", ""}))
      << tmux.dump();

  tmux.sendKeys({"C-k", "C-d"});
  ASSERT_TRUE(tmux.waitFor("EXIT=0")) << tmux.dump();
  EXPECT_EQ(dir.read("blk.txt"), "one\r\ntwo\r\n\x1A");
  EXPECT_EQ(dir.read("t.txt"), "one\r\ntwo\r\none\r\ntwo\r\nfive\r\nthree\r\none\r\ntwo\r\n\x1A");
  EXPECT_EQ(dir.read("t.bak"), "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n");
}

}  // namespace
}  // namespace e2e
