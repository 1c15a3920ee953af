// The help on F1 at 80 and at 40 columns, and the hint after a lone Ctrl-K, in a real
// terminal; the text comes back as it was.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/ksedit_launch.h"
#include "tests/e2e/tmux_session.h"
#include "tests/temp_dir.h"

namespace e2e {
namespace {

// The width must be in the options before the session is built from them.
TmuxSession::Options ksedit(const pc::TempDir& dir, int columns) {
  TmuxSession::Options options = kseditIn(dir, "t.txt");
  options.columns = columns;
  return options;
}

TEST(KeyHelp, F1ShowsTheKeysAtEightyAndFortyColumns) {
  for (int columns : {80, 40}) {
    SCOPED_TRACE(columns);
    pc::TempDir dir;
    dir.write("t.txt", "some text\n");
    TmuxSession tmux(ksedit(dir, columns));
    // The line number stands near the left edge, so it can be seen at 40 columns too; in the full
    // status line the file name begins only at column 42.
    ASSERT_TRUE(tmux.waitFor("Line 1")) << tmux.dump();
    tmux.sendKeys({"F1"});
    ASSERT_TRUE(tmux.waitFor("WordLeft             Ctrl-Left, ^A")) << tmux.dump();
    // The number of pages is left out of the comparison, so it may differ between the two widths.
    EXPECT_EQ(tmux.screen()[0].substr(0, 7), "Help 1/") << tmux.dump();
    tmux.sendKeys({"PgDn"});
    ASSERT_TRUE(tmux.waitFor("Help 2/")) << tmux.dump();
    tmux.sendKeys({"q"});
    ASSERT_TRUE(tmux.waitFor("some text")) << tmux.dump();
    // This saves on the way out, so a "q" that had slipped into the text would show up in the
    // file.
    tmux.sendKeys({"C-k", "C-d"});
    ASSERT_TRUE(tmux.waitFor("EXIT=0")) << tmux.dump();
    EXPECT_EQ(dir.read("t.txt"), "some text\n") << "the key that left the help was not typed";
  }
}

TEST(KeyHelp, ALoneCtrlKShowsItsSecondKeysOnTheBottomRow) {
  pc::TempDir dir;
  dir.write("t.txt", "some text\n");
  TmuxSession tmux(ksedit(dir, 80));
  ASSERT_TRUE(tmux.waitFor("C:T.TXT")) << tmux.dump();
  // The bottom row is remembered before Ctrl-K, whatever it holds, because the hint covers it and
  // must give it back.
  const std::string commandLine = tmux.screen()[24];
  tmux.sendKeys({"C-k"});
  ASSERT_TRUE(tmux.waitFor("^K: B begin  K end")) << tmux.dump();
  EXPECT_EQ(tmux.screen()[24].substr(0, 18), "^K: B begin  K end");
  // Ctrl-B completes the pair ^K^B, which ends the wait for a second key and so removes the hint.
  tmux.sendKeys({"C-b"});
  ASSERT_TRUE(tmux.waitFor(commandLine)) << tmux.dump();
  // Marking a block start did not change the text, so the editor leaves without asking.
  tmux.sendKeys({"C-k", "C-q"});
  ASSERT_TRUE(tmux.waitFor("EXIT=0")) << tmux.dump();
}

}  // namespace
}  // namespace e2e
