// Pastes in the running editor: the text lands at the cursor as it stands, in either mode,
// with the cursor behind it, the block and markers following, and all or nothing.
#include <gtest/gtest.h>

#include "tests/editing_support.h"
#include "tests/editor_session.h"

namespace editor {
namespace {

using State = EditorSession::State;

struct PasteCase {
  const char* name;
  std::string text;
  std::string before;  // keys before the paste
  std::string pasted;  // as the terminal hands it over: CR line ends
  std::string after;   // keys after it, before ^K^D
  std::string saved;   // the file after ^K^D, without its closing 1Ah
};
void PrintTo(const PasteCase& c, std::ostream* out) {
  *out << c.name;
}

class Paste : public testing::TestWithParam<PasteCase> {};

TEST_P(Paste, SavesTheExpectedText) {
  const PasteCase& c = GetParam();
  EditorSession s(3, kSavedAsDos);
  s.dir().write("t.txt", c.text);
  auto& keys = s.machine().backend();
  keys.type(c.before);
  keys.paste(c.pasted);
  keys.type(c.after + "^K^D");
  ASSERT_EQ(s.start("t.txt"), State::Finished) << s.row(0);
  EXPECT_EQ(s.dir().read("t.txt"), c.saved + "\x1A");
}

const std::string kIndented = "    if (x) {\r        go();\r    }\r";
const std::string kIndentedSaved = "    if (x) {\r\n        go();\r\n    }\r\n";
const std::string kLongLine(300, 'x');

INSTANTIATE_TEST_SUITE_P(
    Pasting, Paste,
    testing::Values(
        // Indentation as it came: no auto-indent on top, in either mode.
        PasteCase{"IndentedLinesInInsertMode", "abc", "", kIndented, "", kIndentedSaved + "abc"},
        PasteCase{"IndentedLinesInOverwriteMode", "abc", "<Ins>", kIndented, "",
                  kIndentedSaved + "abc"},
        PasteCase{"IndentedLinesBelowAnIndentedLine", "  top\r\n", "<Down>", kIndented, "",
                  "  top\r\n" + kIndentedSaved},
        PasteCase{"TabsStay", "", "", "\tx\r\t\ty", "", "\tx\r\n\t\ty"},
        // The cursor ends behind the text.
        PasteCase{"MidLine", "abcdef", "<Right><Right><Right>", "X\rY", "Z", "abcX\r\nYZdef"},
        PasteCase{"WithoutALineEnd", "abcdef", "<Right>", "XY", "Z", "aXYZbcdef"},
        PasteCase{"AtTheEnd", "ab\r\ncd", "^Q^C", "\rlast", "!", "ab\r\ncd\r\nlast!"},
        PasteCase{"BeyondTheContent", "ab", "<Right><Right><Right><Right>", "x", "", "ab  x"},
        PasteCase{"InOverwriteModeNothingIsOverwritten", "abc", "<Ins><Right>", "XY", "Z", "aXYZc"},
        // Nothing of a partly typed sequence counts.
        PasteCase{"AfterALonePrefixKey", "abc", "^K", "p", "", "pabc"},
        // A line longer than the LineBuffer holds goes in as it is; the cursor never reached it.
        PasteCase{"ALongLineAsItIs", "abc", "", kLongLine + "\r", "", kLongLine + "\r\nabc"},
        // The block and the markers follow.
        PasteCase{"TheBlockBehindMoves", "abc\r\ndef", "<Down>^K^B<End>^K^K^Q^R", "xy\r", "^K^Y",
                  "xy\r\nabc\r\n"},
        PasteCase{"ABlockBeginAtTheCursorGoesBehind", "abcdef",
                  "<Right><Right>^K^B<End>^K^K^Q^R"
                  "<Right><Right>",
                  "XY", "^K^Y", "abXY"},
        PasteCase{"ABlockEndAtTheCursorGoesBehind", "abcdef", "^K^B<Right><Right>^K^K", "XY",
                  "^K^Y", "cdef"},
        // One step to undo, apart from the typing before and after it.
        PasteCase{"UndoneInOneStep", "abc", "xy", "1\r2\r3", "z^_^_", "xyabc"},
        PasteCase{"UndoneAndRedone", "abc", "", "1\r2", "^_^^", "1\r\n2abc"},
        PasteCase{"AMarkerBehindMoves", "abc\r\ndef", "<Down>^K0^Q^R", "12\r34", "^Q0Q",
                  "12\r\n34abc\r\nQdef"}));

// A paste that does not fit: the message, and the text as it was, blanks up to the
// cursor and all.
TEST(PasteWithoutRoom, ChangesNothing) {
  EditorSession s(3, kSavedAsDos);
  const std::string text = "ab\r\n" + std::string(63000, 'x');
  s.dir().write("t.txt", text);
  auto& keys = s.machine().backend();
  keys.type("<Right><Right><Right><Right><Right>");
  keys.paste(std::string(2000, 'p'));
  ASSERT_EQ(s.start("t.txt"), State::Paused);
  EXPECT_EQ(s.trimmed(0), "ERROR: Out of space. Press <ESC>");
  ASSERT_EQ(s.type("<Esc>"), State::Paused);
  EXPECT_EQ(shownPosition(s.row(0)), (ShownPosition{1, 6})) << "the cursor stays";
  ASSERT_EQ(s.type("^K^D"), State::Finished);
  EXPECT_EQ(s.dir().read("t.txt"), text + "\x1A");
}

TEST(PasteShown, TheWindowShowsThePasteAndTheCursorBehindIt) {
  EditorSession s(3, kSavedAsDos);
  s.dir().write("t.txt", "end");
  std::string pasted;
  for (int i = 1; i <= 40; ++i)
    pasted += "line " + std::to_string(i) + "\r";
  s.machine().backend().paste(pasted);
  ASSERT_EQ(s.start("t.txt"), State::Paused);
  EXPECT_EQ(shownPosition(s.row(0)), (ShownPosition{41, 1}));
  EXPECT_EQ(s.trimmed(22), "end") << "the cursor's line is in the window";
  EXPECT_EQ(s.trimmed(1), "line 20");
}

TEST(PasteInAPrompt, TypesItsFirstLine) {
  EditorSession s(3, kSavedAsDos);
  s.dir().write("t.txt", "one two three");
  auto& keys = s.machine().backend();
  keys.type("^Q^F");
  keys.paste("two\rthree");
  keys.type("<Enter><Enter>X^K^D");
  ASSERT_EQ(s.start("t.txt"), State::Finished);
  EXPECT_EQ(s.dir().read("t.txt"), "one twoX three\x1A");
}

}  // namespace
}  // namespace editor
