// How the end-to-end tests start ksedit: in the test's own directory, with the exit code
// printed where the shell goes on, so a test can read how the program ended.
#pragma once
#include <string>

#include "tests/e2e/tmux_session.h"
#include "tests/temp_dir.h"

namespace e2e {

inline TmuxSession::Options kseditIn(const pc::TempDir& dir, const std::string& arguments,
                                     const std::string& program = KESTREL_BUILD_DIR "/ksedit") {
  TmuxSession::Options options;
  options.command = TmuxSession::shellQuote(program) + " " + arguments + "; echo EXIT=$?; sleep 30";
  options.cwd = dir.path().string();
  return options;
}

}  // namespace e2e
