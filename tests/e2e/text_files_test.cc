// Unix and UTF-8 texts in a real terminal: shown and typed as their characters, saved
// as they came, and the options that choose the convention.
#include <gtest/gtest.h>

#include "tests/e2e/ksedit_launch.h"
#include "tests/e2e/tmux_session.h"
#include "tests/temp_dir.h"

namespace e2e {
namespace {

// Opens a file in the real editor, types into it or only saves it, and compares the bytes on disk
// with those expected. The helper adds an environment to the usual launch options; the tests that
// read accented characters off the screen pass a UTF-8 locale there.
TmuxSession::Options ksedit(const pc::TempDir& dir, const std::string& arguments,
                            std::vector<std::string> environment = {}) {
  TmuxSession::Options options = kseditIn(dir, arguments);
  options.environment = std::move(environment);
  return options;
}

TEST(UnixTexts, AUtf8FileShowsItsCharactersAndATypedOneIsSavedInUtf8) {
  pc::TempDir dir;
  const std::string file = "caf\xC3\xA9 au lait\n\xC2\xBD cup\n";
  dir.write("menu.txt", file);
  TmuxSession tmux(ksedit(dir, "menu.txt", {"LC_ALL=C.UTF-8"}));
  ASSERT_TRUE(tmux.waitFor("C:MENU.TXT")) << tmux.dump();
  auto screen = tmux.screen();
  EXPECT_EQ(screen[1], "café au lait");
  EXPECT_EQ(screen[2], "½ cup");
  tmux.sendLiteral("ü");
  ASSERT_TRUE(tmux.waitFor("ücafé")) << tmux.dump();
  tmux.sendKeys({"C-k", "C-d"});
  ASSERT_TRUE(tmux.waitFor("EXIT=0")) << tmux.dump();
  // Only the two bytes of ü are new: the LF line ends stay, and no closing 1Ah is added.
  EXPECT_EQ(dir.read("menu.txt"), "\xC3\xBC" + file);
  EXPECT_EQ(dir.read("menu.bak"), file);
}

TEST(UnixTexts, UnixConvertsADosFileAndTheTwoOptionsExcludeEachOther) {
  pc::TempDir dir;
  // 82h is é in the DOS code page. Saving with --unix turns it into C3h A9h, each CR LF into LF,
  // and drops the closing 1Ah.
  dir.write("old.txt", "caf\x82\r\nend\r\n\x1A");
  {
    TmuxSession tmux(ksedit(dir, "--unix old.txt", {"LC_ALL=C.UTF-8"}));
    ASSERT_TRUE(tmux.waitFor("C:OLD.TXT")) << tmux.dump();
    EXPECT_EQ(tmux.screen()[1], "café");
    tmux.sendKeys({"C-k", "C-d"});
    ASSERT_TRUE(tmux.waitFor("EXIT=0")) << tmux.dump();
    EXPECT_EQ(dir.read("old.txt"), "caf\xC3\xA9\nend\n");
  }
  TmuxSession tmux(ksedit(dir, "--dos --unix old.txt"));
  ASSERT_TRUE(tmux.waitFor("EXIT=2")) << tmux.dump();
  EXPECT_TRUE(tmux.waitFor("ksedit: --dos and --unix exclude each other")) << tmux.dump();
}

}  // namespace
}  // namespace e2e
