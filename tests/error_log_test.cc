// A compiler's log as the editor's error list: the editor opens at the first message,
// Alt-X and Alt-E walk the rest in the text's order with the log's numbers, and the
// places follow the edits.
#include <gtest/gtest.h>

#include "tests/editing_support.h"
#include "tests/editor_session.h"

namespace editor {
namespace {

using State = EditorSession::State;

// Twelve Unix lines; line 3 starts with a tab.
std::string twelveLines() {
  // Feeds a compiler's log to the front end and walks the resulting error list with keys, reading
  // the message from the top row and the place from the cursor. The fixture's open writes t.c,
  // parses the log and hands the list over before it starts the program, because the list decides
  // where the cursor begins. The tests then edit, save or overfill the list and walk it again.
  std::string text;
  for (int i = 1; i <= 12; ++i)
    text += (i == 3 ? std::string("\tbad = 1;") : "L" + std::to_string(i)) + "\n";
  return text;
}

const char kLog[] =
    "t.c: In function 'main':\n"
    "t.c:3:9: error: \xE2\x80\x98"
    "bad\xE2\x80\x99 undeclared\n"
    "    3 |         bad = 1;\n"
    "t.c:10: error: second\n"
    "t.c:7:2: warning: third\n"
    "other.c:1:1: error: not this file\n";

class ErrorLog : public testing::Test {
 protected:
  State open(std::string log, std::string_view keys = {}, std::string text = twelveLines()) {
    s.dir().write("t.c", text);
    s.frontEnd().setErrorLog(ParseCompilerMessages(log), s.dir().path());
    return s.start("t.c", keys);
  }
  // Where the cursor is on the screen: the text's line and column, from 1.
  ShownPosition at() {
    // Screen positions count from 0, but row 0 is the status line, so the row already equals the
    // text's line while nothing has scrolled. Only the column needs the 1.
    auto [row, column] = s.cursor();
    return {row, column + 1};
  }
  EditorSession s{3, TextOptions{true, {}}};
};

TEST_F(ErrorLog, OpensAtTheFirstErrorWithItsText) {
  ASSERT_EQ(open(kLog), State::Paused);
  EXPECT_EQ(s.trimmed(0), "Error 1: error: 'bad' undeclared");
  EXPECT_EQ(at(), (ShownPosition{3, 9})) << "column 9 is the b after the tab";
}

TEST_F(ErrorLog, AltXAndAltEWalkTheTextsOrderWithTheLogsNumbers) {
  ASSERT_EQ(open(kLog, "<Alt-X>"), State::Paused);
  EXPECT_EQ(s.trimmed(0), "Error 3: warning: third");
  EXPECT_EQ(at(), (ShownPosition{7, 2}));
  s.type("<Alt-X>");
  EXPECT_EQ(s.trimmed(0), "Error 2: error: second");
  EXPECT_EQ(at(), (ShownPosition{10, 1}));
  s.type("<Alt-X>");
  EXPECT_EQ(s.trimmed(0), "*** No Errors Found. Press <ESC>");
  s.type("<Esc><Alt-E>");
  EXPECT_EQ(s.trimmed(0), "Error 3: warning: third");
  s.type("<Alt-E>");
  EXPECT_EQ(s.trimmed(0), "Error 1: error: 'bad' undeclared");
}

TEST_F(ErrorLog, ALineInsertedAboveKeepsTheErrorsOnTheirLines) {
  ASSERT_EQ(open(kLog, "<C-PgUp><Enter><Alt-X>"), State::Paused);
  EXPECT_EQ(s.trimmed(0), "Error 1: error: 'bad' undeclared");
  EXPECT_EQ(at(), (ShownPosition{4, 9}));
  s.type("<Alt-X>");
  EXPECT_EQ(at(), (ShownPosition{8, 2}));
}

TEST_F(ErrorLog, SaveAndGoOnKeepsTheList) {
  ASSERT_EQ(open(kLog, "x^K^S"), State::Paused);
  s.type("<Alt-X>");
  EXPECT_EQ(s.trimmed(0), "Error 3: warning: third");
}

TEST_F(ErrorLog, ALogWithoutMessagesAboutTheFileOpensItAsUsual) {
  ASSERT_EQ(open("other.c:1:1: error: x\n"), State::Paused);
  EXPECT_EQ(shownPosition(s.row(0)), (ShownPosition{1, 1}));
  s.type("<Alt-X>");
  EXPECT_EQ(s.trimmed(0), "*** No Errors Found. Press <ESC>");
}

TEST_F(ErrorLog, ALongMessageIsCutToTheStatusRow) {
  ASSERT_EQ(open("t.c:2: " + std::string(100, 'm') + "\n"), State::Paused);
  // The row has 80 columns: 9 for "Error 1: ", 70 for the message and a last one left blank.
  EXPECT_EQ(s.row(0), "Error 1: " + std::string(70, 'm') + " ");
}

TEST_F(ErrorLog, MoreThanAThousandPlacesAreCutWithANote) {
  std::string log, text;
  for (int i = 1; i <= 1234; ++i) {
    log += "t.c:" + std::to_string(i) + ": m\n";
    text += "x\n";
  }
  // ^Q^C goes to the end of the text, behind all the places, so Alt-E finds the last one that was
  // taken.
  ASSERT_EQ(open(log, "^Q^C<Alt-E>", text), State::Paused);
  EXPECT_EQ(bottomRowMessages(s),
            (std::vector<std::pair<std::string, uint32_t>>{{"1000 of 1234 messages taken", 1000}}));
  EXPECT_EQ(s.trimmed(0), "Error 1000: m") << "the log's first thousand";
}

}  // namespace
}  // namespace editor
