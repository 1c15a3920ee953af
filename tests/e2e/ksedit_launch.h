// How the end-to-end tests start ksedit: in the test's own directory, with the exit code
// printed where the shell goes on, so a test can read how the program ended.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "tests/e2e/tmux_session.h"
#include "tests/temp_dir.h"

namespace e2e {

// A shell command line run in dir, then its exit code where the shell goes on.
inline TmuxSession::Options shellIn(const pc::TempDir& dir, const std::string& command) {
  TmuxSession::Options options;
  options.command = command + "; echo EXIT=$?; sleep 30";
  options.cwd = dir.path().string();
  return options;
}

inline TmuxSession::Options kseditIn(const pc::TempDir& dir, const std::string& arguments,
                                     const std::string& program = KESTREL_BUILD_DIR "/ksedit") {
  return shellIn(dir, TmuxSession::shellQuote(program) + " " + arguments);
}

// The editor's command line, on the bottom row while it edits.
inline const std::string kCommandLine =
    " Command ^K: D-Save file │ Q-Abort │ KESTREL Binary Editor v9.9f";

// Polls until the file in dir holds something, for up to five seconds.
inline std::optional<std::string> waitForFile(const pc::TempDir& dir, const char* name) {
  for (int i = 0; i < 250; ++i) {
    std::string content = dir.read(name);
    if (!content.empty()) return content;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

}  // namespace e2e
