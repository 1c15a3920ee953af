// Unsaved work survives the editor's end: a hangup, a kill or the terminal closed under
// it leaves the text in a .save file beside the file; a file size limit makes a save
// fail instead of killing the editor.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

#include "tests/e2e/ksedit_launch.h"
#include "tests/e2e/tmux_session.h"
#include "tests/temp_dir.h"

namespace e2e {
namespace {

// The editor's pid, its standard error and its exit code land in files of the directory.
TmuxSession::Options editorOn(const pc::TempDir& dir, const std::string& file,
                              const std::string& before = "") {
  TmuxSession::Options options;
  // The inner shell writes its own pid and then execs the editor, which keeps that pid. The outer
  // shell ignores the hangup so that it lives on to record the exit code and the terminal modes;
  // the editor inherits the ignored signal and must still act on it. The final sleep keeps the
  // pane open for the checks.
  options.command = before + "trap '' HUP; sh -c 'echo $$ > pid; exec \"$0\" \"$1\"' " +
                    TmuxSession::shellQuote(KESTREL_BUILD_DIR "/ksedit") + " " + file +
                    " 2>err; echo $? > exit; stty -a > after; echo DONE; sleep 30";
  options.cwd = dir.path().string();
  return options;
}

// Signal goes to the editor's pid alone; PaneKilled takes away the terminal by destroying the
// session.
enum class End { Signal, PaneKilled };

struct HangupCase {
  const char* name;
  End end;
  // Read only for End::Signal, where it is sent and gives the expected exit code.
  int signal;
  const char* word;
};

TEST(Hangup, TheChangedTextIsSavedBesideTheFileAndTheExitCodeNamesTheSignal) {
  const HangupCase cases[] = {
      {"SIGHUP", End::Signal, SIGHUP, "hangup"},
      {"SIGTERM", End::Signal, SIGTERM, "terminated"},
      {"pane killed", End::PaneKilled, SIGHUP, "hangup"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pc::TempDir dir;
    // The unusual mode lets the check on the .save file show that its permissions come from the
    // original.
    dir.write("notes.txt", "hello\r\n", 0640);
    auto tmux = std::make_unique<TmuxSession>(editorOn(dir, "notes.txt"));
    ASSERT_TRUE(tmux->waitFor("C:NOTES.TXT")) << tmux->dump();
    tmux->sendLiteral("typed ");
    // The text must be on the screen before the signal goes out, or the editor could end with
    // nothing changed to save.
    ASSERT_TRUE(tmux->waitFor("typed hello")) << tmux->dump();
    auto pid = waitForFile(dir, "pid");
    ASSERT_TRUE(pid);
    if (c.end == End::Signal) {
      ASSERT_EQ(::kill(std::stoi(*pid), c.signal), 0);
      ASSERT_TRUE(tmux->waitFor("DONE")) << tmux->dump();
      // SIGHUP is 1 and SIGTERM 15, so the codes are 129 and 143, as a shell reports a death by
      // signal.
      EXPECT_EQ(dir.read("exit"), std::to_string(128 + c.signal) + "\n");
      EXPECT_EQ(tmux->display("#{alternate_on}"), "0") << "the normal screen is back";
      // stty prints "-icanon" when line mode is off, so the blank before the word makes the match
      // mean that it is on.
      EXPECT_NE(dir.read("after").find(" icanon"), std::string::npos) << "a sane terminal";
    } else {
      tmux.reset();
    }
    // With the pane gone no screen can show DONE, so the message file is what tells that the
    // editor has got as far as saving.
    auto err = waitForFile(dir, "err");
    ASSERT_TRUE(err) << "a line on standard error";
    EXPECT_EQ(*err, std::string("ksedit: ") + c.word + ": the changed text is in notes.txt.save\n");
    EXPECT_EQ(dir.read("notes.txt.save"), "typed hello\r\n\x1A");
    EXPECT_EQ(pc::modeOf(dir / "notes.txt.save"), 0640u);
    EXPECT_EQ(dir.read("notes.txt"), "hello\r\n") << "the file itself is not touched";
  }
}

TEST(Hangup, ASecondHangupTakesTheNextFreeName) {
  pc::TempDir dir;
  dir.write("notes.txt", "hello\r\n");
  // This earlier save must survive, so the new one has to go to notes.txt.save.1.
  dir.write("notes.txt.save", "earlier");
  TmuxSession tmux(editorOn(dir, "notes.txt"));
  ASSERT_TRUE(tmux.waitFor("C:NOTES.TXT")) << tmux.dump();
  tmux.sendLiteral("again ");
  ASSERT_TRUE(tmux.waitFor("again hello")) << tmux.dump();
  auto pid = waitForFile(dir, "pid");
  ASSERT_TRUE(pid);
  ASSERT_EQ(::kill(std::stoi(*pid), SIGHUP), 0);
  ASSERT_TRUE(tmux.waitFor("DONE")) << tmux.dump();
  EXPECT_EQ(dir.read("notes.txt.save"), "earlier");
  EXPECT_EQ(dir.read("notes.txt.save.1"), "again hello\r\n\x1A");
  EXPECT_EQ(dir.read("err"), "ksedit: hangup: the changed text is in notes.txt.save.1\n");
}

TEST(Hangup, AnUnchangedTextWritesNothing) {
  pc::TempDir dir;
  dir.write("notes.txt", "hello\r\n");
  TmuxSession tmux(editorOn(dir, "notes.txt"));
  ASSERT_TRUE(tmux.waitFor("C:NOTES.TXT")) << tmux.dump();
  auto pid = waitForFile(dir, "pid");
  ASSERT_TRUE(pid);
  ASSERT_EQ(::kill(std::stoi(*pid), SIGTERM), 0);
  ASSERT_TRUE(tmux.waitFor("DONE")) << tmux.dump();
  // 128 + 15: the code still names the signal though there was nothing to save.
  EXPECT_EQ(dir.read("exit"), "143\n");
  EXPECT_EQ(dir.read("err"), "");
  EXPECT_FALSE(std::filesystem::exists(dir / "notes.txt.save"));
}

TEST(FileSizeLimit, ASaveOverTheLimitFailsAndTheEditorGoesOn) {
  pc::TempDir dir;
  std::string text;
  // Lines of 52 bytes are added until 28672 is reached, which gives 552 lines or 28704 bytes. A
  // limit of 20 blocks is 10 or 20 KiB, depending on the shell's block size, so the text is over
  // it either way.
  while (text.size() < 28 * 1024)
    text += "a line of the text that is too large for the limit\r\n";
  dir.write("f.txt", text);
  // The limit is set in the pane's shell and inherited by the editor; the test's own process,
  // which wrote the file, is not under it.
  TmuxSession tmux(editorOn(dir, "f.txt", "ulimit -f 20; "));
  ASSERT_TRUE(tmux.waitFor("C:F.TXT")) << tmux.dump();
  tmux.sendLiteral("x");
  tmux.sendKeys({"C-k", "C-d"});
  ASSERT_TRUE(tmux.waitFor("Error while writing output to C:\\F.TXT")) << tmux.dump();
  ASSERT_TRUE(tmux.waitFor("xa line")) << "editing goes on\n" << tmux.dump();
  // The failed save leaves the text marked as changed, so quitting has to ask.
  tmux.sendKeys({"C-k", "C-q"});
  ASSERT_TRUE(tmux.waitFor("Save it?")) << tmux.dump();
  tmux.sendLiteral("n");
  ASSERT_TRUE(tmux.waitFor("DONE")) << tmux.dump();
  EXPECT_EQ(dir.read("exit"), "0\n");
  EXPECT_EQ(dir.read("f.txt"), text) << "the file is unchanged";
  EXPECT_NE(dir.read("after").find(" icanon"), std::string::npos) << "a sane terminal";
  EXPECT_EQ(tmux.display("#{alternate_on}"), "0");
}

}  // namespace
}  // namespace e2e
