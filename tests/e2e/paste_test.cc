// Pastes from the terminal's clipboard reach KSEDIT as text: indented lines keep their
// indentation exactly, and a long paste arrives whole.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/ksedit_launch.h"
#include "tests/e2e/tmux_session.h"
#include "tests/temp_dir.h"

namespace e2e {
namespace {

// Pastes the clipboard's lines into an empty file and saves it; the file as saved.
std::string pastedAndSaved(const std::string& clipboard, const std::string& lastLineShown) {
  pc::TempDir dir;
  dir.write("t.txt", "");
  dir.write("clipboard", clipboard);
  TmuxSession tmux(kseditIn(dir, "t.txt"));
  EXPECT_TRUE(tmux.waitFor("C:T.TXT")) << tmux.dump();
  tmux.pasteFile((dir / "clipboard").string());
  EXPECT_TRUE(tmux.waitFor(lastLineShown)) << tmux.dump();
  tmux.sendKeys({"C-k", "C-d"});
  EXPECT_TRUE(tmux.waitFor("EXIT=0")) << tmux.dump();
  return dir.read("t.txt");
}

TEST(Paste, FourIndentedLinesArriveAsTheyAre) {
  const std::string lines = "    if (ready) {\n        start();\n\twait();\n    }\n";
  EXPECT_EQ(pastedAndSaved(lines, "Line 5 "), lines) << "an empty file is saved as Unix text";
}

TEST(Paste, FiftyKilobytesAreSavedWhole) {
  std::string clipboard;
  for (int i = 0; i < 640; ++i) {
    std::string line = std::to_string(i) + " " + std::string(78, char('a' + i % 26));
    line.resize(79);
    clipboard += line + "\n";
  }
  ASSERT_EQ(clipboard.size(), 51200u);
  EXPECT_EQ(pastedAndSaved(clipboard, "Line 641 "), clipboard);
}

}  // namespace
}  // namespace e2e
