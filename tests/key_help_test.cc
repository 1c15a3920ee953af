// The help on F1 and the hint after a lone prefix key: made from the live key tables and
// the front end's exit keys, paged, and gone again with the text as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/editor_session.h"

namespace editor {
namespace {

using State = EditorSession::State;

// Types keys into an editor session on a virtual screen and reads the rows back to check the help
// pages and the prefix hint. start() opens the file with its first keys, and each type() continues
// from the state the last one left, so the steps within a test depend on their order. Paused means
// the editor waits for more keys, Finished that it has ended. Row 0 is the status line, the text
// begins at row 1, and the hint borrows row 24.
bool showsRow(const EditorSession& s, int first, int last, const std::string& text) {
  for (int r = first; r <= last; ++r)
    if (s.row(r).find(text) != std::string::npos) return true;
  return false;
}

// One screen to run the help on: the same text takes 2 pages at 80 columns and 3 at 40. lastRow is
// the last row searched for help text.
struct HelpScreen {
  uint8_t mode;
  int lastRow, columns, pages;
};

class Help : public testing::TestWithParam<HelpScreen> {};

TEST_P(Help, ListsTheKeysPagesAndLeavesTheTextAsItWas) {
  const HelpScreen screen = GetParam();
  EditorSession s(screen.mode, kSavedAsDos);
  s.dir().write("t.txt", "first\r\nsecond");
  ASSERT_EQ(s.start("t.txt", "<Down><F1>"), State::Paused);
  const std::string pages = "/" + std::to_string(screen.pages);
  // The eight characters hold "Help 1/2" or "Help 1/3", which works only while page numbers have
  // one digit.
  EXPECT_EQ(s.row(0).substr(0, 8), "Help 1" + pages) << s.row(0);
  EXPECT_TRUE(showsRow(s, 1, screen.lastRow, "CharLeft             Left, ^S")) << s.row(1);
  EXPECT_TRUE(showsRow(s, 1, screen.lastRow, "FileStart            Ctrl-PgUp, ^Q^R"));
  for (int r = 0; r < screen.lastRow; ++r)
    EXPECT_LE(s.trimmed(r).size(), std::size_t(screen.columns));
  // Page 1 is already up, so this presses PgDn once for 2 pages and twice for 3.
  for (int page = 2; page <= screen.pages; ++page)
    ASSERT_EQ(s.type("<PgDn>"), State::Paused);
  const std::string last = std::to_string(screen.pages) + pages;
  EXPECT_EQ(s.row(0).substr(0, 8), "Help " + last);
  EXPECT_TRUE(showsRow(s, 1, screen.lastRow, "Quit                 ^K^Q")) << "the exit keys";
  EXPECT_TRUE(showsRow(s, 1, screen.lastRow, "Find options: B backwards"));
  ASSERT_EQ(s.type("<PgDn>"), State::Paused);
  EXPECT_EQ(s.row(0).substr(0, 8), "Help " + last) << "the last page stays";
  ASSERT_EQ(s.type("<PgUp>"), State::Paused);
  EXPECT_EQ(s.row(0).substr(0, 8), "Help " + std::to_string(screen.pages - 1) + pages);
  ASSERT_EQ(s.type("x"), State::Paused) << "any other key goes back, and is swallowed";
  EXPECT_EQ(s.trimmed(1), "first");
  EXPECT_EQ(s.trimmed(2), "second");
  EXPECT_EQ(s.row(0).find("Line 2"), 6u) << s.row(0);
  // ^Q^P goes back to the position before Down, the start of the file, so Z lands in front of
  // "first". Had paging or the x counted as a move or an edit, the saved bytes would differ.
  ASSERT_EQ(s.type("^Q^PZ^K^D"), State::Finished);
  EXPECT_EQ(s.dir().read("t.txt"), "Zfirst\r\nsecond\x1A")
      << "the help ran no key and left the position history alone";
}

INSTANTIATE_TEST_SUITE_P(Screens, Help,
                         testing::Values(HelpScreen{3, 23, 80, 2}, HelpScreen{1, 23, 40, 3}));

TEST(PrefixHint, ShowsAfterAWaitAndGoesWithTheNextKey) {
  EditorSession s(3, kSavedAsDos);
  s.dir().write("t.txt", "abc");
  ASSERT_EQ(s.start("t.txt", ""), State::Paused);
  // Kept whole, to compare once the hint has gone.
  const std::string commandLine = s.row(24);
  ASSERT_EQ(s.type("^K"), State::Paused);
  // The row does not list every ^K command: ^K^D and ^K^Q work too, and the dots stand for the
  // rest.
  EXPECT_EQ(s.trimmed(24),
            "^K: B begin  K end  T word  H hide  C copy  V move  Y delete  R read ...");
  EXPECT_EQ(s.row(0).substr(0, 2), "^K") << "the echo stays as it is";
  ASSERT_EQ(s.type("^B"), State::Paused);
  EXPECT_EQ(s.row(24), commandLine) << "the next key puts the row back";
  ASSERT_EQ(s.type("^Q"), State::Paused);
  EXPECT_NE(s.row(24).find("^Q: S start  D end"), std::string::npos) << s.row(24);
  // Esc drops the prefix without a command, and the row must come back here too.
  ASSERT_EQ(s.type("<Esc>"), State::Paused);
  EXPECT_EQ(s.row(24), commandLine);
}

TEST(PrefixHint, APairTypedTogetherNeverShowsIt) {
  EditorSession s(3, kSavedAsDos);
  s.dir().write("t.txt", "abc");
  ASSERT_EQ(s.start("t.txt", ""), State::Paused);
  // Time is virtual, so any wait for the second key would show as a difference, however short.
  uint64_t before = s.pc().clock().milliseconds();
  ASSERT_EQ(s.type("^K^B"), State::Paused);
  EXPECT_EQ(s.pc().clock().milliseconds(), before) << "no wait for a second key that came";
}

}  // namespace
}  // namespace editor
