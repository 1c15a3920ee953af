// gcc's messages piped into ksedit -e - in a real terminal: the editor opens at the first
// fault's line and column and Alt-X reaches the next.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "tests/e2e/ksedit_launch.h"
#include "tests/e2e/tmux_session.h"
#include "tests/temp_dir.h"

namespace e2e {
namespace {

// The places gcc names, in its order, each once.
std::vector<std::pair<int, int>> gccPlaces(const pc::TempDir& dir, const char* file) {
  // popen reads standard output alone, so gcc's messages are sent there from standard error.
  // Locale and flags match the run piped into the editor below, so both read the same messages.
  std::string command = "cd " + TmuxSession::shellQuote(dir.path().string()) +
                        " && LC_ALL=C.UTF-8 gcc -fsyntax-only " + file + " 2>&1";
  std::vector<std::pair<int, int>> places;
  FILE* out = ::popen(command.c_str(), "r");
  char line[512];
  while (out && std::fgets(line, sizeof line, out)) {
    int row = 0, column = 0;
    std::string format = std::string(file) + ":%d:%d:";
    // Both numbers must convert, so a line such as "faults.c: In function 'main':" is passed over.
    // gcc may follow an error with a note at the same place; comparing with the last entry drops
    // that repeat, and places[1] is then the second fault.
    if (std::sscanf(line, format.c_str(), &row, &column) == 2 &&
        (places.empty() || places.back() != std::make_pair(row, column)))
      places.emplace_back(row, column);
  }
  // When popen fails the loop is not entered and the list stays empty, which the caller's size
  // check reports.
  if (out) ::pclose(out);
  return places;
}

const std::string kKsedit = TmuxSession::shellQuote(KESTREL_BUILD_DIR "/ksedit");

TEST(ErrorLog, GccsMessagesPipedInLeadFromFaultToFault) {
  if (std::system("command -v gcc >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "gcc is not installed, so there are no real compiler messages to read";
  pc::TempDir dir;
  dir.write("faults.c", "int main(void) {\n\tint x = missing_one;\n\treturn x + missing_two;\n}\n");
  auto places = gccPlaces(dir, "faults.c");
  ASSERT_GE(places.size(), 2u) << "gcc names both faults";

  // The pipe takes up the editor's standard input, so the keys sent below can reach it only
  // through the terminal itself.
  TmuxSession tmux(shellIn(
      dir, "LC_ALL=C.UTF-8 gcc -fsyntax-only faults.c 2>&1 | " + kKsedit + " -e - faults.c"));
  ASSERT_TRUE(tmux.waitFor("Error 1: error: 'missing_one' undeclared")) << tmux.dump();
  auto cursor = tmux.cursor();
  EXPECT_EQ(cursor.row, places[0].first) << "the text's line n is the screen's row n";
  // gcc counts columns from 1, the screen from 0. With the leading tab taken as eight columns,
  // missing_one begins at gcc's column 17 and screen column 16.
  EXPECT_EQ(cursor.column, places[0].second - 1) << tmux.dump();

  tmux.sendKeys({"M-x"});
  ASSERT_TRUE(tmux.waitFor("error: 'missing_two' undeclared")) << tmux.dump();
  cursor = tmux.cursor();
  EXPECT_EQ(cursor.row, places[1].first);
  EXPECT_EQ(cursor.column, places[1].second - 1) << tmux.dump();
  tmux.sendKeys({"C-k", "C-q"});
  ASSERT_TRUE(tmux.waitFor("EXIT=0")) << "the keys came from the terminal\n" << tmux.dump();
}

TEST(ErrorLog, WithoutAFileTheFirstExistingFileOfTheLogIsEdited) {
  pc::TempDir dir;
  dir.write("there.c", "one\ntwo\n");
  dir.write("build.log", "gone.c:1:1: error: not here\nthere.c:2:2: error: here\n");
  TmuxSession tmux(kseditIn(dir, "-e build.log"));
  ASSERT_TRUE(tmux.waitFor("Error 2: error: here")) << tmux.dump();
  EXPECT_EQ(tmux.cursor().row, 2);
  EXPECT_EQ(tmux.cursor().column, 1);
  // Escape dismisses the message, and the status line then shows which file was opened.
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitFor("C:THERE.C")) << tmux.dump();
}

TEST(ErrorLog, ALogThatCannotBeReadEndsTheEditorBeforeItDraws) {
  pc::TempDir dir;
  TmuxSession tmux(kseditIn(dir, "-e missing.log t.c"));
  ASSERT_TRUE(tmux.waitFor("EXIT=1")) << tmux.dump();
  EXPECT_EQ(tmux.screen()[0], "ksedit: cannot read the log missing.log: No such file or directory");
}

}  // namespace
}  // namespace e2e
