// The private tmux server behind an end-to-end test, and reading its pane back.
#include "tests/e2e/tmux_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e {
namespace {

// Drives a tmux server by running one short-lived client process per request, in tmux(), and
// parsing what it prints. The constructor sets up the directory, socket path and environment
// first, because tmux() uses all three, and then starts the server and its session; the destructor
// ends the server and removes the directory. Input methods turn into tmux commands, while
// screen(), cells(), cursor() and display() read the pane back and the waiting methods poll them.
// A failed request throws std::runtime_error, which passes through the waits too. The requests
// share one output file, so two must not run at once.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// Select graphic rendition parameters as tmux writes them for capture-pane -e.
void applySgr(std::string_view parameters, int& foreground, int& background) {
  std::vector<int> p;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = parameters.find_first_of(";:", start);
    // An empty parameter counts as 0, since atoi of an empty string gives 0, so ESC [ m resets
    // just as ESC [ 0 m does. For the last parameter end is npos, and substr cuts the oversized
    // count at the end of the text.
    p.push_back(std::atoi(std::string(parameters.substr(start, end - start)).c_str()));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  for (std::size_t k = 0; k < p.size(); ++k) {
    int n = p[k];
    if (n == 0) {
      foreground = background = -1;
    } else if (n >= 30 && n <= 37) {
      foreground = n - 30;
    } else if (n == 39) {
      foreground = -1;
    } else if (n >= 40 && n <= 47) {
      background = n - 40;
    } else if (n == 49) {
      background = -1;
    } else if (n >= 90 && n <= 97) {
      foreground = n - 90 + 8;
    } else if (n >= 100 && n <= 107) {
      background = n - 100 + 8;
    } else if (n == 38 || n == 48) {
      int& colour = n == 38 ? foreground : background;
      // The arguments are skipped along with the code: the 44 in 38;5;44 is a palette number and
      // would otherwise be read as a background colour.
      if (k + 2 < p.size() && p[k + 1] == 5) {
        colour = p[k + 2];
        k += 2;
      } else if (k + 4 < p.size() && p[k + 1] == 2) {
        // 48;2;1;2;3 gives 0x1010203. The added 0x1000000 keeps direct black apart from palette
        // colour 0.
        colour = 0x1000000 + (p[k + 2] << 16) + (p[k + 3] << 8) + p[k + 4];
        k += 4;
      }
    }
  }
}

// Takes a character's length in bytes from its first byte: C3h, which starts é, gives 2. A byte
// below C0h gives 1, so cells() moves on even over a stray continuation byte.
std::size_t utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

TmuxSession::TmuxSession(const Options& options) : columns_(options.columns) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-e2e-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("no temporary directory: " + std::string(std::strerror(errno)));
  directory_ = pattern;
  socket_ = directory_ + "/tmux";
  environment_ = {"LANG=C.UTF-8"};
  for (const char* name : {"PATH", "HOME"})
    if (const char* value = std::getenv(name))
      environment_.push_back(std::string(name) + "=" + value);
  environment_.insert(environment_.end(), options.environment.begin(), options.environment.end());
  // All commands go in one call, parted by ";" arguments: a server without a session exits, and
  // options set by an earlier call would be lost with it.
  try {
    // Set before the session exists, so the pane starts with them.
    tmux({"start-server",
          ";",
          "set-option",
          "-g",
          "status",
          "off",
          ";",
          "set-option",
          "-g",
          "escape-time",
          "0",
          ";",
          "set-option",
          "-g",
          "default-terminal",
          options.term,
          ";",
          "set-option",
          "-g",
          "default-shell",
          "/bin/sh",
          ";",
          "new-session",
          "-d",
          "-x",
          std::to_string(options.columns),
          "-y",
          std::to_string(options.rows),
          "-c",
          std::filesystem::absolute(options.cwd).string(),
          options.command});
  } catch (...) {
    // The destructor does not run when the constructor throws, so the directory has to go here.
    std::filesystem::remove_all(directory_);
    throw;
  }
}

TmuxSession::~TmuxSession() {
  try {
    tmux({"kill-server"});
  } catch (const std::runtime_error&) {
    // the command has ended, and its server with it
  }
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

// Runs one client to its end and returns what it wrote to either output stream; throws if it
// cannot start, is killed by a signal or exits with a status other than 0. The private socket and
// the empty configuration keep the user's own tmux server and settings out of it.
std::string TmuxSession::tmux(const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {KESTREL_TMUX, "-S", socket_, "-f", "/dev/null", "-u"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // These point into words and environment_, so neither may change before the spawn; words is
  // complete by now, as growing it could move its strings.
  std::vector<char*> argv, envp;
  for (auto& w : words)
    argv.push_back(w.data());
  argv.push_back(nullptr);
  for (auto& e : environment_)
    envp.push_back(e.data());
  envp.push_back(nullptr);

  // Output goes to a file, not a pipe: the server forks off the first client and might
  // hold a pipe open for ever.
  std::string outputPath = directory_ + "/output";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // O_TRUNC clears the previous call's output. Descriptor 1 has to be open before 2 is made a copy
  // of it.
  posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid;
  int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error) throw std::runtime_error("cannot start tmux: " + std::string(std::strerror(error)));
  int status;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  std::ifstream in(outputPath, std::ios::binary);
  std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("tmux " + arguments.front() + " failed: " + output);
  return output;
}

// -l types the text as characters, so "Enter" is five letters here and a key in sendKeys(); after
// -- a leading dash starts no option.
void TmuxSession::sendLiteral(std::string_view text) {
  tmux({"send-keys", "-l", "--", std::string(text)});
}

void TmuxSession::sendKeys(std::initializer_list<std::string_view> names) {
  std::vector<std::string> arguments = {"send-keys", "--"};
  arguments.insert(arguments.end(), names.begin(), names.end());
  tmux(arguments);
}

void TmuxSession::resize(int columns, int rows) {
  tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
  // Set only after tmux has accepted the size, since cells() makes its rows this wide.
  columns_ = columns;
}

void TmuxSession::pasteFile(const std::string& path) {
  tmux({"load-buffer", "-b", "e2e-paste", path});
  tmux({"paste-buffer", "-p", "-d", "-b", "e2e-paste"});
}

std::vector<std::string> TmuxSession::screen() {
  return splitLines(tmux({"capture-pane", "-p"}));
}

std::vector<std::vector<TmuxCell>> TmuxSession::cells() {
  std::vector<std::vector<TmuxCell>> rows;
  int foreground = -1, background = -1;  // tmux carries colours on from row to row
  // -e adds the colour sequences, and -N keeps trailing blanks, which may carry a background
  // colour.
  for (const std::string& line : splitLines(tmux({"capture-pane", "-p", "-e", "-N"}))) {
    std::vector<TmuxCell> row;
    for (std::size_t i = 0; i < line.size();) {
      if (line.compare(i, 2, "\x1b[") == 0) {
        std::size_t end = line.find_first_not_of("0123456789;:", i + 2);
        if (end == std::string::npos) break;
        if (line[end] == 'm')
          applySgr(std::string_view(line).substr(i + 2, end - i - 2), foreground, background);
        i = end + 1;
        continue;
      }
      std::size_t length = utf8Length(static_cast<unsigned char>(line[i]));
      row.push_back({line.substr(i, length), foreground, background});
      i += length;
    }
    row.resize(std::size_t(columns_));
    rows.push_back(std::move(row));
  }
  return rows;
}

TmuxSession::Position TmuxSession::cursor() {
  std::istringstream in(tmux({"display-message", "-p", "#{cursor_y} #{cursor_x}"}));
  Position p{};
  in >> p.row >> p.column;
  return p;
}

std::string TmuxSession::display(std::string_view format) {
  std::string value = tmux({"display-message", "-p", std::string(format)});
  if (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

// The text must stand within one row, as the rows are searched singly. The deadline is checked
// after a look, so even a timeout of 0 reads the screen once.
bool TmuxSession::waitFor(std::string_view text, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    for (const std::string& row : screen())
      if (row.find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool TmuxSession::waitForDisplay(std::string_view format, std::string_view value,
                                 std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (display(format) != value) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

std::string TmuxSession::dump() {
  std::ostringstream out;
  int number = 0;
  for (const std::string& row : screen()) {
    out << (number < 10 ? " " : "") << number << "|" << row << "\n";
    ++number;
  }
  return out.str();
}

// A single quote cannot stand inside single quotes, so each one closes the word, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string TmuxSession::shellQuote(std::string_view word) {
  std::string quoted = "'";
  for (char c : word)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace e2e
