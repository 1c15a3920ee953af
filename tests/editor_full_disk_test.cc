// A save onto a full disk: the text stays in the editor until there is room again.
#include <gtest/gtest.h>

#include "tests/editor_session.h"
#include "tests/small_filesystem.h"

namespace editor {
namespace {

TEST(SaveFailure, AFullDiskKeepsTheTextUntilThereIsRoom) {
  pc::TempDir outer;
  auto where = outer.makeDirectory("disk");
  pc::SmallFilesystem disk(where, "8k");
  KESTREL_REQUIRE_MOUNTED(disk);
  EditorSession s;
  std::string text;
  for (int i = 0; i < 125; ++i)
    text += "a line of text that fills the disk\r\n";
  s.pc().dos.mountC(where);
  // The backup keeps its 8 KB of the disk, so the new version cannot be written whole.
  std::ofstream(where / "t.txt", std::ios::binary) << text.substr(0, 5000);
  ASSERT_EQ(s.start("t.txt", "x^KD"), EditorSession::State::Paused) << "editing goes on";
  auto pauses = s.machine().backend().pauses();
  std::string last = pauses.back().screen[24];
  EXPECT_EQ(last.substr(0, 38), "Error while writing output to C:\\T.TXT");
  EXPECT_EQ(s.trimmed(1).substr(0, 5), "xa li");
  ASSERT_TRUE(disk.grow());
  ASSERT_EQ(s.type("^KD"), EditorSession::State::Finished);
  std::ifstream saved(where / "t.txt", std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "x" + text.substr(0, 5000) + "\x1A");
  EXPECT_EQ(content.back(), '\x1A');
  // The half-written file of the failed try is no version to keep: the backup is the original.
  std::ifstream backup(where / "t.bak", std::ios::binary);
  std::string kept((std::istreambuf_iterator<char>(backup)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(kept == text.substr(0, 5000)) << "the backup holds " << kept.size() << " bytes";
}

}  // namespace
}  // namespace editor
