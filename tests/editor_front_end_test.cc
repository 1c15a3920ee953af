// KSEDIT from start to end: the prompt, loading, the screen it opens with, leaving and saving.
#include <gtest/gtest.h>

#include "tests/editor_session.h"

namespace editor {
namespace {

using State = EditorSession::State;

TEST(EditorStart, EmptyAnswerToThePromptIsAnIllegalName) {
  EditorSession s;
  ASSERT_EQ(s.start("", ""), State::Paused);
  EXPECT_EQ(s.trimmed(0), "KESTREL Editor v9.9f");
  EXPECT_EQ(s.trimmed(1), "");
  EXPECT_EQ(s.trimmed(2), "Enter file name to edit:");
  EXPECT_EQ(s.cursor(), std::make_pair(2, 25));
  ASSERT_EQ(s.type("<Enter>"), State::Finished);
  EXPECT_EQ(s.machine().backend().exitCode(), 0);
  EXPECT_EQ(s.rows(3, 6), (std::vector<std::string>{"", "ERROR: Illegal file name.", "", ""}));
}

TEST(EditorStart, OpensAFileInColourWithStatusAndCommandLine) {
  EditorSession s;
  s.dir().write("notes.txt", "first line\r\nsecond\r\n");
  ASSERT_EQ(s.start("notes.txt"), State::Paused);
  EXPECT_EQ(s.trimmed(1), "first line");
  EXPECT_EQ(s.trimmed(2), "second");
  EXPECT_EQ(s.trimmed(3), "");
  EXPECT_EQ(s.attribute(1, 0), 0x1E);
  std::string status = s.row(0);
  EXPECT_EQ(status.substr(6, 5), "Line ");
  EXPECT_EQ(status.substr(11, 5), "1    ");
  EXPECT_EQ(status.substr(16, 4), "Col ");
  EXPECT_EQ(status.substr(20, 3), "1  ");
  EXPECT_EQ(status.substr(24, 6), "Insert");
  EXPECT_EQ(status.substr(31, 6), "Indent");
  EXPECT_EQ(status.substr(42, 11), "C:NOTES.TXT");
  EXPECT_EQ(s.attribute(0, 6), 0x70);
  EXPECT_EQ(s.trimmed(24), " Command ^K: D-Save file │ Q-Abort │ KESTREL Binary Editor v9.9f");
  EXPECT_EQ(s.attribute(24, 0), 0x70);
  EXPECT_EQ(s.cursor(), std::make_pair(1, 0));
}

TEST(EditorStart, TypingInsertsAndDoneSavesWithBackupAndClosingEof) {
  EditorSession s;
  s.dir().write("notes.txt", "abc\r\n");
  s.start("notes.txt", "XY");
  EXPECT_EQ(s.trimmed(1), "XYabc");
  EXPECT_EQ(s.row(0).substr(20, 3), "3  ");
  ASSERT_EQ(s.type("^K^D"), State::Finished);
  EXPECT_EQ(s.dir().read("notes.txt"), "XYabc\r\n\x1A");
  EXPECT_EQ(s.dir().read("notes.bak"), "abc\r\n");
  EXPECT_EQ(s.trimmed(0), "") << "the screen is cleared";
}

TEST(EditorStart, AbortOnAnUnchangedTextWritesNothing) {
  EditorSession s;
  s.dir().write("notes.txt", "abc");
  s.start("notes.txt", "^KQ");
  EXPECT_EQ(s.state(), State::Finished);
  EXPECT_EQ(s.dir().read("notes.txt"), "abc");
  EXPECT_FALSE(std::filesystem::exists(s.dir() / "notes.bak"));
}

TEST(EditorStart, CtrlKEchoesOnTheStatusRow) {
  EditorSession s;
  s.dir().write("notes.txt", "abc");
  s.start("notes.txt", "^K");
  EXPECT_EQ(s.row(0).substr(0, 2), "^K");
  EXPECT_EQ(s.attribute(0, 0), 0x1E);
}

}  // namespace
}  // namespace editor
