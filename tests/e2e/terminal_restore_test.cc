// KSEDIT gives the terminal back however it ends: after ^K^D, after ^K^Q, and when
// a signal ends it, the line modes are as before, the cursor shows, pastes are no
// longer bracketed and the normal screen is back. A stop gives it back until the
// editor goes on.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "tests/e2e/ksedit_launch.h"
#include "tests/e2e/tmux_session.h"
#include "tests/temp_dir.h"

namespace e2e {
namespace {

struct WayOut {
  const char* name;
  int signal;  // 0: the keys end the editor
  std::vector<std::string_view> keys;
  std::string exit;  // what the shell reports for $?
};

// The tty modes before and after, and the editor's own pid, land in files of the
// directory; an inner shell writes its pid and becomes the editor. Afterwards cat shows
// what a paste sends.
TmuxSession::Options editorBetweenTwoSttys(const pc::TempDir& dir) {
  TmuxSession::Options options;
  options.command = "stty -a > before; sh -c 'echo $$ > pid; exec \"$0\" t.txt' " +
                    TmuxSession::shellQuote(KESTREL_BUILD_DIR "/ksedit") +
                    "; echo EXIT=$?; stty -a > after; echo STTY-DONE; cat -v; sleep 30";
  options.cwd = dir.path().string();
  return options;
}

// The words of stty -a: "icanon", "-echo", "rows", ...
std::set<std::string> modeWords(std::string text) {
  for (char& c : text)
    if (c == ';') c = ' ';
  std::istringstream in(text);
  std::set<std::string> words;
  for (std::string word; in >> word;)
    words.insert(word);
  return words;
}

TEST(TerminalRestore, EveryWayOutLeavesCookedModeEchoTheCursorAndTheNormalScreen) {
  for (const WayOut& way :
       {WayOut{"^K^D", 0, {"C-k", "C-d"}, "EXIT=0"}, WayOut{"^K^Q", 0, {"C-k", "C-q"}, "EXIT=0"},
        WayOut{"SIGTERM", SIGTERM, {}, "EXIT=143"}, WayOut{"SIGHUP", SIGHUP, {}, "EXIT=129"},
        WayOut{"SIGQUIT", SIGQUIT, {}, "EXIT=131"}, WayOut{"SIGUSR1", SIGUSR1, {}, "EXIT=138"},
        WayOut{"SIGALRM", SIGALRM, {}, "EXIT=142"}}) {
    SCOPED_TRACE(way.name);
    pc::TempDir dir;
    dir.write("t.txt", "text\r\n");
    TmuxSession tmux(editorBetweenTwoSttys(dir));
    ASSERT_TRUE(tmux.waitFor("C:T.TXT")) << tmux.dump();
    EXPECT_EQ(tmux.display("#{alternate_on}"), "1") << "the editor runs on the alternate screen";
    EXPECT_TRUE(modeWords(dir.read("before")).contains("icanon"))
        << "the shell's terminal was cooked";

    if (way.signal) {
      ASSERT_TRUE(waitForFile(dir, "pid").has_value());
      const pid_t pid = std::stoi(dir.read("pid"));
      ASSERT_EQ(::kill(pid, way.signal), 0);
    } else {
      for (std::string_view key : way.keys)
        tmux.sendKeys({key});
    }
    ASSERT_TRUE(tmux.waitFor("STTY-DONE")) << tmux.dump();
    ASSERT_TRUE(tmux.waitFor(way.exit)) << "ended by the signal itself\n" << tmux.dump();

    const std::string after = dir.read("after");
    EXPECT_EQ(after, dir.read("before")) << "the line modes are as they were";
    const auto words = modeWords(after);
    for (const char* mode : {"icanon", "echo", "isig", "icrnl", "ixon", "opost"})
      EXPECT_TRUE(words.contains(mode)) << mode << " in\n" << after;
    EXPECT_EQ(tmux.display("#{alternate_on}"), "0") << "the normal screen is back";
    EXPECT_EQ(tmux.display("#{cursor_flag}"), "1") << "the cursor shows";
    EXPECT_EQ(tmux.display("#{keypad_cursor_flag}"), "0")
        << "the cursor keys send their normal sequences";
    dir.write("clipboard", "PASTED\n");
    tmux.pasteFile((dir / "clipboard").string());
    ASSERT_TRUE(tmux.waitFor("PASTED")) << tmux.dump();
    EXPECT_EQ(tmux.dump().find("200~"), std::string::npos) << "pastes come unbracketed\n"
                                                           << tmux.dump();
  }
}

// The line modes of the pane's terminal, read from outside it.
std::string paneModes(TmuxSession& tmux) {
  std::string command = "stty -a -F " + TmuxSession::shellQuote(tmux.display("#{pane_tty}"));
  std::unique_ptr<FILE, int (*)(FILE*)> out(::popen(command.c_str(), "r"), ::pclose);
  std::string text;
  char chunk[4096];
  for (std::size_t got; out && (got = std::fread(chunk, 1, sizeof chunk, out.get())) > 0;)
    text.append(chunk, got);
  return text;
}

// Stopped from outside and brought back with fg, as under a shell with job control: a
// stopped process group without one would not stop at all.
TEST(TerminalRestore, AStopGivesTheTerminalBackUntilTheEditorGoesOn) {
  pc::TempDir dir;
  dir.write("t.txt", "text\r\n");
  TmuxSession::Options options;
  options.command = "PS1='$ ' exec bash --norc --noprofile --noediting -i";
  options.cwd = dir.path().string();
  TmuxSession tmux(options);
  ASSERT_TRUE(tmux.waitFor("$")) << tmux.dump();
  tmux.sendLiteral("sh -c 'echo $$ > pid; exec \"$0\" t.txt' " +
                   TmuxSession::shellQuote(KESTREL_BUILD_DIR "/ksedit"));
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitFor("C:T.TXT")) << tmux.dump();
  ASSERT_TRUE(waitForFile(dir, "pid").has_value());
  const pid_t pid = std::stoi(dir.read("pid"));

  ASSERT_EQ(::kill(pid, SIGTSTP), 0);
  EXPECT_TRUE(tmux.waitFor("Stopped")) << tmux.dump();
  EXPECT_EQ(tmux.display("#{alternate_on}"), "0") << "the normal screen while stopped";
  const auto stopped = modeWords(paneModes(tmux));
  for (const char* mode : {"icanon", "echo", "isig", "icrnl", "ixon"})
    EXPECT_TRUE(stopped.contains(mode)) << mode << " while stopped";

  tmux.sendLiteral("fg");
  tmux.sendKeys({"Enter"});
  EXPECT_TRUE(tmux.waitForDisplay("#{alternate_on}", "1")) << "the editor's screen again";
  EXPECT_TRUE(tmux.waitFor("C:T.TXT")) << "painted afresh\n" << tmux.dump();
  EXPECT_TRUE(modeWords(paneModes(tmux)).contains("-icanon")) << "raw keys again";
  tmux.sendKeys({"x", "C-k", "C-d"});
  ASSERT_TRUE(tmux.waitForDisplay("#{alternate_on}", "0")) << tmux.dump();
  EXPECT_EQ(dir.read("t.txt"), "xtext\r\n\x1A") << "keys reach the editor after the stop";
}

}  // namespace
}  // namespace e2e
