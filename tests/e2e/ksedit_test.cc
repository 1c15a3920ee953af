// KSEDIT in a real terminal: the prompt, the screen it opens with, typing, the Ctrl-K
// echo, saving, the front end's messages, and a patched key table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/ksedit_launch.h"
#include "tests/e2e/tmux_session.h"
#include "tests/temp_dir.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// An empty answer counts as a handled error, not a crash: the message is printed and the exit code
// is still 0. The screen has to be captured a second time after Enter, because the first capture
// is a snapshot that doesn't follow the terminal.
TEST(Ksedit, WithoutANameItAsksAndAnEmptyAnswerIsIllegal) {
  pc::TempDir dir;
  TmuxSession tmux(kseditIn(dir, ""));
  ASSERT_TRUE(tmux.waitFor("Enter file name to edit:")) << tmux.dump();
  auto screen = tmux.screen();
  EXPECT_EQ(screen[0], "KESTREL Editor v9.9f");
  EXPECT_EQ(screen[1], "");
  EXPECT_EQ(screen[2], "Enter file name to edit:");
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitFor("EXIT=0")) << tmux.dump();
  screen = tmux.screen();
  // What the editor left on its screen is printed on the normal one, down to its
  // cursor: the message stands between empty lines.
  EXPECT_EQ(screen[3], "");
  EXPECT_EQ(screen[4], "ERROR: Illegal file name.");
  EXPECT_EQ(screen[5], "");
  EXPECT_EQ(screen[6], "EXIT=0");
}

// The saved file gains a closing 1Ah byte that the file on disk didn't have, while notes.bak must
// hold the old bytes exactly, without it.
TEST(Ksedit, OpensTypesEchoesAndSavesWithABackup) {
  pc::TempDir dir;
  dir.write("notes.txt", "first line\r\nsecond line\r\n");
  TmuxSession tmux(kseditIn(dir, "notes.txt"));
  ASSERT_TRUE(tmux.waitFor("C:NOTES.TXT")) << tmux.dump();
  auto screen = tmux.screen();
  // These 42 columns are the fixed start of the status line: six blanks, then the position and the
  // modes. Column 6 is therefore the L of "Line", the cell whose colours are checked below.
  EXPECT_EQ(screen[0].substr(0, 42), "      Line 1    Col 1   Insert Indent     ");
  EXPECT_EQ(screen[1], "first line");
  EXPECT_EQ(screen[2], "second line");
  EXPECT_EQ(screen[24], kCommandLine);
  auto cells = tmux.cells();
  EXPECT_EQ(cells[1][0].foreground, 11) << "yellow on blue";
  EXPECT_EQ(cells[1][0].background, 4);
  EXPECT_EQ(cells[0][6].foreground, 0) << "black on grey";
  EXPECT_EQ(cells[0][6].background, 7);
  tmux.sendLiteral("Hi ");
  ASSERT_TRUE(tmux.waitFor("Hi first line")) << tmux.dump();
  tmux.sendKeys({"C-k"});
  // The pending prefix is echoed over the first two of the six leading blanks, which leaves four
  // before "Line". Waiting for it proves that the editor took ^K as a prefix before the second key
  // is sent.
  ASSERT_TRUE(tmux.waitFor("^K    Line")) << tmux.dump();
  tmux.sendKeys({"C-d"});
  ASSERT_TRUE(tmux.waitFor("EXIT=0")) << tmux.dump();
  EXPECT_EQ(tmux.screen()[0], "EXIT=0") << "a normal close-down leaves a clear screen";
  EXPECT_EQ(dir.read("notes.txt"), "Hi first line\r\nsecond line\r\n\x1A");
  EXPECT_EQ(dir.read("notes.bak"), "first line\r\nsecond line\r\n");
}

TEST(Ksedit, AbortOnAnUnchangedTextWritesNothing) {
  pc::TempDir dir;
  dir.write("notes.txt", "text");
  TmuxSession tmux(kseditIn(dir, "notes.txt"));
  ASSERT_TRUE(tmux.waitFor("C:NOTES.TXT")) << tmux.dump();
  tmux.sendKeys({"C-k", "q"});
  ASSERT_TRUE(tmux.waitFor("EXIT=0")) << tmux.dump();
  EXPECT_EQ(dir.read("notes.txt"), "text");
  // Saving over an existing file leaves a .bak, as the test above shows, so its absence tells that
  // no save took place even though the text reads the same.
  EXPECT_FALSE(std::filesystem::exists(dir / "notes.bak"));
}

TEST(Ksedit, FrontEndMessagesOnTheBottomRow) {
  pc::TempDir dir;
  // This makes 63979 bytes, one more than 65504 - 1526, which the editor must refuse with a
  // message and exit code 0.
  dir.write("big.txt", std::string(65504 - 1526 + 1, 'x'));
  {
    TmuxSession tmux(kseditIn(dir, "new.txt"));
    // The creation message has to be awaited first, since the command line takes over the bottom
    // row once editing starts.
    ASSERT_TRUE(tmux.waitFor("Creating New File: C:\\NEW.TXT")) << tmux.dump();
    ASSERT_TRUE(tmux.waitFor(kCommandLine)) << tmux.dump();
  }
  {
    TmuxSession tmux(kseditIn(dir, "big.txt"));
    ASSERT_TRUE(tmux.waitFor("Insufficient text buffer size")) << tmux.dump();
    ASSERT_TRUE(tmux.waitFor("EXIT=0")) << tmux.dump();
  }
  std::string line;
  // Cycling letters make a lost or doubled character at the break visible. Of the 249 characters,
  // 242 stay on the first line and the remaining seven, "ijklmno", form the second.
  for (int i = 0; i < 249; ++i)
    line += char('a' + i % 26);
  dir.write("long.txt", line + "\r\n");
  TmuxSession tmux(kseditIn(dir, "long.txt"));
  ASSERT_TRUE(tmux.waitFor("Line too long - CR inserted. Press <ESC>")) << tmux.dump();
  // The message holds the editor until Escape is pressed; the status line appears only after that,
  // so keys for saving must wait for it.
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitFor("      Line 1")) << tmux.dump();
  tmux.sendKeys({"C-k", "d"});
  ASSERT_TRUE(tmux.waitFor("EXIT=0")) << tmux.dump();
  EXPECT_EQ(dir.read("long.txt"), line.substr(0, 242) + "\r\n" + line.substr(242) + "\r\n\x1A");
}

// Finds the installation area in a copy of the editor and gives Done a new key, which
// the help shows.
TEST(Ksedit, APatchedKeyTableRebindsACommand) {
  pc::TempDir dir;
  std::ifstream in(KESTREL_BUILD_DIR "/ksedit", std::ios::binary);
  std::string binary((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string signature = "BINARY EDITOR INSTALLATION AREA";
  auto at = binary.find(signature);
  // Both checks guard the patch: without a match the offset below would be meaningless, and with
  // two matches the bytes changed might not be the ones the editor reads.
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(binary.find(signature, at + 1), std::string::npos) << "the signature is there once";
  // Walk the secondary table (offset 365) to slot 50, Done: ^K ^D becomes ^K ^X.
  std::size_t entry = at + 365;
  // Each entry is a length byte followed by that many key bytes, so slot 50 can only be reached by
  // stepping over the 50 before it. The cast keeps a length of 80h or more from turning negative.
  for (int slot = 0; slot < 50; ++slot)
    entry += 1 + uint8_t(binary[entry]);
  // Length 2, then 0Bh for ^K and 04h for ^D: this confirms that the walk ended on the right entry
  // before anything is overwritten.
  ASSERT_EQ(binary.substr(entry, 3), std::string("\x02\x0B\x04"));
  // Only the second key byte changes. The length stays 2, so the entries after this one keep their
  // places.
  binary[entry + 2] = '\x18';
  auto patched = dir / "ksedit-patched";
  // The unnamed stream is closed at the end of this statement, so the copy is complete and no
  // longer open for writing when it is run.
  std::ofstream(patched, std::ios::binary) << binary;
  std::filesystem::permissions(patched, std::filesystem::perms::owner_all);
  dir.write("t.txt", "abc\r\n");
  TmuxSession tmux(kseditIn(dir, "t.txt", patched.string()));
  ASSERT_TRUE(tmux.waitFor("C:T.TXT")) << tmux.dump();
  tmux.sendKeys({"F1"});
  ASSERT_TRUE(tmux.waitFor("Help 1/2")) << tmux.dump();
  tmux.sendKeys({"PgDn"});
  ASSERT_TRUE(tmux.waitFor("Done                 ^K^X")) << tmux.dump();
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitFor("abc")) << tmux.dump();
  // The old key goes between two typed digits. Had ^K^D still ended the editor, the 2 would never
  // arrive; had it put anything into the text, the digits wouldn't stand side by side.
  tmux.sendLiteral("1");
  tmux.sendKeys({"C-k", "C-d"});
  tmux.sendLiteral("2");
  ASSERT_TRUE(tmux.waitFor("12abc")) << "the old key does nothing\n" << tmux.dump();
  tmux.sendKeys({"C-k", "C-x"});
  ASSERT_TRUE(tmux.waitFor("EXIT=0")) << tmux.dump();
  EXPECT_EQ(dir.read("t.txt"), "12abc\r\n\x1A");
}

}  // namespace
}  // namespace e2e
