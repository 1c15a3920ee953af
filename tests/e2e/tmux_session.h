// A terminal for end-to-end tests: a private tmux server running one command in one
// pane, typed into and read back as text and coloured cells.
#pragma once
#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// One character cell. Colours are xterm numbers: 0-7 normal, 8-15 bright, 16-255 the
// extended palette, 0x1000000 + RGB for direct colour, and -1 for the terminal's default.
struct TmuxCell {
  std::string glyph = " ";  // UTF-8
  int foreground = -1;
  int background = -1;
};

class TmuxSession {
 public:
  struct Options {
    // Run by /bin/sh in the pane. The server ends when the command does, so a test that
    // reads the last screen keeps it alive, e.g. with "; sleep 30".
    std::string command;
    std::string cwd = ".";
    // "NAME=value" on top of PATH, HOME and LANG=C.UTF-8; nothing else of the test's
    // environment reaches the pane.
    std::vector<std::string> environment;
    // The pane's TERM; tmux sets it over any TERM in the environment.
    std::string term = "xterm-256color";
    int columns = 80;
    int rows = 25;
  };

  explicit TmuxSession(const Options& options);
  ~TmuxSession();  // ends this server only
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Types text as it stands.
  void sendLiteral(std::string_view text);
  // Presses keys by tmux name: "Enter", "Escape", "C-k", "Up", "F7", "M-x".
  void sendKeys(std::initializer_list<std::string_view> names);
  // Pastes a file's contents as a user does from tmux's clipboard: its line ends sent as
  // CR, and the whole bracketed when the program has asked for bracketed pastes.
  void pasteFile(const std::string& path);

  // Gives the terminal a new size, as a user dragging its window's edge does.
  void resize(int columns, int rows);

  // The pane's rows, trailing blanks cut.
  std::vector<std::string> screen();
  // The pane's rows as cells, each row full width.
  std::vector<std::vector<TmuxCell>> cells();
  struct Position {
    int row;  // 0-based
    int column;
  };
  Position cursor();
  // A tmux format expanded for the pane: "#{alternate_on}", "#{cursor_flag}", "#{pane_pid}".
  std::string display(std::string_view format);

  // Polls the screen until the text shows anywhere on it.
  bool waitFor(std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Polls a tmux format until it expands to value.
  bool waitForDisplay(std::string_view format, std::string_view value,
                      std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // The screen with row numbers, for failure messages.
  std::string dump();

  // A word the shell takes as it stands: for paths in commands.
  static std::string shellQuote(std::string_view word);

 private:
  std::string tmux(const std::vector<std::string>& arguments);

  std::string directory_;  // private to this session: the socket and tmux's output
  std::string socket_;
  std::vector<std::string> environment_;
  int columns_;
};

}  // namespace e2e
