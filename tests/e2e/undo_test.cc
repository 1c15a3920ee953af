// Undo and Redo in a real terminal: a line deleted by ^Y comes back on Alt-Backspace, goes
// again on Ctrl-^ and comes back on Ctrl-_, and the saved file holds it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/e2e/ksedit_launch.h"
#include "tests/e2e/tmux_session.h"
#include "tests/temp_dir.h"

namespace e2e {
namespace {

// Polls until screen row r reads text.
bool rowShows(TmuxSession& tmux, std::size_t r, const std::string& text) {
  for (int tries = 0; tries < 250; ++tries) {
    auto screen = tmux.screen();
    if (r < screen.size() && screen[r] == text) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(KseditUndo, ADeletedLineComesBackOnScreenAndInTheFile) {
  pc::TempDir dir;
  dir.write("t.txt", "one\r\ntwo\r\nthree\r\n");
  TmuxSession::Options options = kseditIn(dir, "t.txt");
  TmuxSession tmux(options);
  ASSERT_TRUE(tmux.waitFor("C:T.TXT")) << tmux.dump();

  tmux.sendKeys({"Down", "C-y"});
  ASSERT_TRUE(rowShows(tmux, 2, "three")) << tmux.dump();

  tmux.sendKeys({"M-BSpace"});  // Esc DEL, as xterm sends Alt-Backspace
  ASSERT_TRUE(rowShows(tmux, 2, "two")) << tmux.dump();
  EXPECT_EQ(tmux.screen()[3], "three");

  tmux.sendKeys({"C-^"});
  ASSERT_TRUE(rowShows(tmux, 2, "three")) << tmux.dump();
  tmux.sendKeys({"C-_"});
  ASSERT_TRUE(rowShows(tmux, 2, "two")) << tmux.dump();

  tmux.sendKeys({"C-k", "C-d"});
  ASSERT_TRUE(tmux.waitFor("EXIT=0")) << tmux.dump();
  EXPECT_EQ(dir.read("t.txt"), "one\r\ntwo\r\nthree\r\n\x1A");
}

}  // namespace
}  // namespace e2e
