// The tmux harness itself: typing, reading back, the pane's environment, and giving up.
#include "tests/e2e/tmux_session.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace e2e {
namespace {

// Runs small shell commands in a session and checks what the harness reports of them: echoed text,
// environment, colours, timeouts and an ended command. The helper leaves the size at its default
// of 80 by 25. Commands that only print are kept alive with sleep, because the server and its
// screen go when the command ends.
TmuxSession::Options running(std::string command, std::vector<std::string> environment = {}) {
  TmuxSession::Options options;
  options.command = std::move(command);
  options.environment = std::move(environment);
  return options;
}

TEST(TmuxSession, TypedTextAndNamedKeysReachTheProgram) {
  TmuxSession tmux(running("cat"));
  tmux.sendLiteral("-x; 'quoted' \xC3\xA9");  // a leading dash, shell characters, UTF-8
  tmux.sendKeys({"Enter"});
  tmux.sendLiteral("second");
  tmux.sendKeys({"C-m"});
  ASSERT_TRUE(tmux.waitFor("second")) << tmux.dump();
  auto screen = tmux.screen();
  // cat gets a line when Enter ends it, so each line stands twice, as typed and as copied: rows 0
  // and 1, then 2 and 3, which leaves the cursor on row 4.
  ASSERT_GE(screen.size(), 4u);
  EXPECT_EQ(screen[0], "-x; 'quoted' \xC3\xA9") << "the terminal's echo";
  EXPECT_EQ(screen[1], "-x; 'quoted' \xC3\xA9") << "cat's copy";
  EXPECT_EQ(screen[3], "second");
  auto cursor = tmux.cursor();
  EXPECT_EQ(cursor.row, 4);
  EXPECT_EQ(cursor.column, 0);
}

TEST(TmuxSession, PaneSeesItsOwnEnvironmentAndTerminalOnly) {
  // Set before the session starts, so it would reach the pane if the test's environment were
  // handed on; the last pair of brackets stays empty.
  setenv("KESTREL_E2E_OUTSIDE", "leaked", 1);
  TmuxSession tmux(running("echo \"[$TERM][$LANG][$INSIDE][$KESTREL_E2E_OUTSIDE]\"; sleep 30",
                           {"INSIDE=given"}));
  unsetenv("KESTREL_E2E_OUTSIDE");
  ASSERT_TRUE(tmux.waitFor("]")) << tmux.dump();
  EXPECT_EQ(tmux.screen()[0], "[xterm-256color][C.UTF-8][given][]");
}

TEST(TmuxSession, CellsCarryColoursAndQuotingKeepsWords) {
  std::string word = "it's a \"word\"";
  TmuxSession tmux(running(
      "printf '\\033[93;44mA\\033[0mB\\033[38;5;200;48;2;1;2;3mC\\033[0m '; printf '%s\\n' " +
      TmuxSession::shellQuote(word) + "; sleep 30"));
  ASSERT_TRUE(tmux.waitFor("word")) << tmux.dump();
  EXPECT_EQ(tmux.screen()[0], "ABC " + word);
  auto cells = tmux.cells();
  ASSERT_EQ(cells[0].size(), 80u);
  struct Case {
    int column;
    const char* glyph;
    int foreground, background;
  };
  // 93 gives 93 - 90 + 8 = 11 and 44 gives 4; B follows a reset, and column 79 lies past the
  // printed text, where cells() fills in blanks.
  for (auto c : {Case{0, "A", 11, 4}, Case{1, "B", -1, -1}, Case{2, "C", 200, 0x1000000 + 0x010203},
                 Case{79, " ", -1, -1}}) {
    EXPECT_EQ(cells[0][c.column].glyph, c.glyph) << c.column;
    EXPECT_EQ(cells[0][c.column].foreground, c.foreground) << c.column;
    EXPECT_EQ(cells[0][c.column].background, c.background) << c.column;
  }
}

TEST(TmuxSession, WaitingGivesUpAtTheTimeout) {
  TmuxSession tmux(running("sleep 30"));
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(tmux.waitFor("never", std::chrono::milliseconds(100)));
  // 2 seconds is less than the default timeout of 5, so this also shows that the given timeout was
  // used.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(TmuxSession, EndedCommandIsReportedNotWaitedFor) {
  TmuxSession tmux(running("true"));
  // With the server gone the capture-pane client fails, and tmux() throws through waitFor().
  EXPECT_THROW(tmux.waitFor("never"), std::runtime_error) << "its server ends with it";
}

}  // namespace
}  // namespace e2e
