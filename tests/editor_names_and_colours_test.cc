// KSEDIT's file names from the prompt, the backup names it saves under, its palettes
// by video mode, and the screen and exit code it leaves behind.
#include <gtest/gtest.h>

#include "tests/editor_session.h"

namespace editor {
namespace {

using State = EditorSession::State;

// The editor is driven through an EditorSession: files are planted, start opens a name or answers
// the prompt, and the disk, the screen and the exit code are compared. timedBottomRows turns the
// recorded pauses into pairs of bottom row text and milliseconds, in the order they came, and the
// tests for messages compare those pairs. The list covers the run up to the call, so where it is
// read matters: right after start it holds what loading and the keys given there have shown.
std::vector<std::pair<std::string, uint32_t>> timedBottomRows(EditorSession& s) {
  std::vector<std::pair<std::string, uint32_t>> out;
  for (const auto& pause : s.machine().backend().pauses()) {
    // A copy is taken because the trailing blanks are erased from it below.
    std::string row = pause.screen[24];
    // An all-blank row gives npos, and npos + 1 is 0, so the whole row is erased and the pair has
    // an empty text.
    out.emplace_back(row.erase(row.find_last_not_of(' ') + 1), pause.ms);
  }
  return out;
}

TEST(PromptedName, IsQualifiedUpperCasedAndCutAtTheFirstBlank) {
  {
    EditorSession s;
    s.dir().write("notes.txt", "abc");
    ASSERT_EQ(s.start("", "notes.txt<Enter>"), State::Paused);
    EXPECT_EQ(s.row(0).substr(42, 11), "C:NOTES.TXT");
    EXPECT_EQ(s.trimmed(1), "abc") << "banner and prompt are gone";
    ASSERT_EQ(s.type("x^KD"), State::Finished);
    EXPECT_EQ(s.dir().read("notes.txt"), "xabc\x1A");
  }
  EditorSession s;
  ASSERT_EQ(s.start("", "my notes.txt<Enter>"), State::Paused);
  EXPECT_EQ(timedBottomRows(s), (std::vector<std::pair<std::string, uint32_t>>{{"Creating New File: C:\\MY", 1500}}));
  ASSERT_EQ(s.type("hi^KD"), State::Finished);
  std::vector<std::string> names;
  // The directory is listed because the case of the created name is left open. A single entry also
  // proves that nothing was made from the notes.txt behind the blank.
  for (const auto& entry : std::filesystem::directory_iterator(s.dir().path())) names.push_back(entry.path().filename());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(s.dir().read(names[0]), "hi\x1A");
  EXPECT_STRCASEEQ(names[0].c_str(), "my");
}

// The answer has three characters, so it does not count as empty, but its first blank already ends
// the name.
TEST(PromptedName, OnlyBlanksIsNotEmptyButIllegal) {
  EditorSession s;
  ASSERT_EQ(s.start("", "   <Enter>"), State::Finished);
  EXPECT_EQ(timedBottomRows(s), (std::vector<std::pair<std::string, uint32_t>>{{"Illegal file name C:\\", 1000}}));
  EXPECT_EQ(s.machine().backend().exitCode(), 0);
}

TEST(ExitCode, IsZeroAfterEveryFailureTheFrontEndReports) {
  struct Case { const char* argument; std::size_t heap; };
  // ro.txt runs with the default heap so that memory cannot be what stops it; the other rows fail
  // for their heap size, big.txt because its 600 bytes are more than the 474 left for text.
  for (const auto& c : {Case{"t.txt", kMemoryReserve - 1}, Case{"t.txt", kMemoryReserve + 100},
                        Case{"ro.txt", pc::Heap::kDefaultSize}, Case{"big.txt", kMemoryReserve + 2000}}) {
    EditorSession s;
    s.dir().write("t.txt", "abc");
    s.dir().write("ro.txt", "abc", 0444);
    s.dir().write("big.txt", std::string(600, 'x'));
    s.pc().heap.resize(c.heap);
    ASSERT_EQ(s.start(c.argument), State::Finished) << c.argument << " " << c.heap;
    EXPECT_EQ(s.machine().backend().exitCode(), 0) << c.argument << " " << c.heap;
  }
}

// A dot in the directory's name must not be taken for the start of an extension: sub.d\notes gets
// .bak added, while in sub.d\a.b only .b is replaced.
TEST(MakeBackup, TheBackupNameReplacesOnlyTheLastComponentsExtension) {
  struct Case { const char* argument; const char* file; const char* backup; };
  const Case cases[] = {
      {"notes", "notes", "notes.bak"},
      {"notes.txt", "notes.txt", "notes.bak"},
      {"sub.d\\notes", "sub.d/notes", "sub.d/notes.bak"},
      {"sub.d\\a.b", "sub.d/a.b", "sub.d/a.bak"},
  };
  for (const auto& c : cases) {
    EditorSession s;
    s.dir().makeDirectory("sub.d");
    s.dir().write(c.file, "old");
    ASSERT_EQ(s.start(c.argument, "x^KD"), State::Finished) << c.argument;
    EXPECT_EQ(s.dir().read(c.file), "xold\x1A") << c.argument;
    EXPECT_EQ(s.dir().read(c.backup), "old") << c.argument;
  }
}

TEST(MakeBackup, AReadOnlyOldBackupStopsTheSaveBeforeTheFileIsTouched) {
  EditorSession s;
  s.dir().write("notes.txt", "text");
  s.dir().write("notes.bak", "kept", 0444);
  ASSERT_EQ(s.start("notes.txt", "x^KD"), State::Paused);
  EXPECT_EQ(timedBottomRows(s).back(),
            std::make_pair(std::string("Unable to create output file C:\\NOTES.TXT"), 1000u));
  EXPECT_EQ(s.dir().read("notes.txt"), "text");
  EXPECT_EQ(s.dir().read("notes.bak"), "kept");
}

TEST(ReportSave, ASuccessfulSaveShowsNothingAndWaitsNot) {
  EditorSession s;
  s.dir().write("t.txt", "abc");
  ASSERT_EQ(s.start("t.txt", "x^KS"), State::Paused);
  EXPECT_EQ(s.dir().read("t.txt"), "xabc\x1A");
  ASSERT_EQ(s.type("^KD"), State::Finished);
  // Messages are shown by pausing, so an empty list covers both saves, the one that goes on and
  // the one that leaves.
  EXPECT_TRUE(s.machine().backend().pauses().empty());
}

// In modes 7 and 2 the status row and the bottom row differ, 0x07 and 0x70, so both are checked.
TEST(Palette, EachVideoModeHasItsColoursForTextStatusAndBottomRow) {
  struct Case { uint8_t mode, text, status, bottom; };
  for (const auto& c : {Case{3, 0x1E, 0x70, 0x70}, Case{1, 0x1E, 0x70, 0x70}, Case{7, 0x0F, 0x07, 0x70},
                        Case{2, 0x0F, 0x07, 0x70}}) {
    EditorSession s(c.mode);
    s.dir().write("t.txt", "abc");
    ASSERT_EQ(s.start("t.txt"), State::Paused) << int(c.mode);
    EXPECT_EQ(s.attribute(1, 0), c.text) << int(c.mode);
    EXPECT_EQ(s.attribute(0, 6), c.status) << int(c.mode);
    EXPECT_EQ(s.attribute(24, 0), c.bottom) << int(c.mode);
  }
}

TEST(CloseDown, LeavesAWholeScreenClearedInLightGreyWithTheCursorHome) {
  EditorSession s;
  s.dir().write("t.txt", "abc");
  ASSERT_EQ(s.start("t.txt", "^KD"), State::Finished);
  // Blank text says nothing about colour, so the attribute is compared apart, at both ends of each
  // row.
  for (int r = 0; r < 25; ++r) {
    EXPECT_EQ(s.trimmed(r), "") << r;
    for (int column : {0, 79}) EXPECT_EQ(s.attribute(r, column), 0x07) << r << "," << column;
  }
  EXPECT_EQ(s.cursor(), std::make_pair(0, 0));
}

}  // namespace
}  // namespace editor
