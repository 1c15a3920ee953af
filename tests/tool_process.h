// The real tools (kskey, kscolor) run as tests of their files need it: in a directory
// of its own, with answers on standard input and the output in a file, as another user,
// or many started together.
#pragma once
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace keytool {

struct ToolStart {
  std::string program = "kskey";    // which tool of the build directory
  std::filesystem::path directory;  // its current directory
  std::filesystem::path input;      // standard input
  std::filesystem::path output;     // standard output, and standard error unless errors is set
  std::filesystem::path errors;
  std::vector<std::string> arguments;
  rlim_t fileSizeLimit = 0;   // writes beyond so many bytes fail, as on a full disk
  std::optional<uid_t> user;  // runs as this user and group id
  int gate[2] = {-1, -1};     // a pipe: the program starts once its write end is closed
};

struct ToolOutcome {
  int code = -1;  // -1 when it did not exit by itself
  std::string output;
  long maxResidentKiB = 0;
};

inline pid_t StartTool(const ToolStart& start) {
  const std::string program = std::string(KESTREL_BUILD_DIR "/") + start.program;
  const std::string in = start.input.string(), out = start.output.string(),
                    err = start.errors.empty() ? out : start.errors.string(),
                    cwd = start.directory.string();
  std::vector<std::string> arguments = start.arguments;
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // Only calls safe between fork and exec from here on.
  if (start.gate[1] >= 0) ::close(start.gate[1]);
  int input = ::open(in.c_str(), O_RDONLY);
  int output = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int errors = err == out ? output : ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (input < 0 || output < 0 || errors < 0 || dup2(input, 0) < 0 || dup2(output, 1) < 0 ||
      dup2(errors, 2) < 0 || chdir(cwd.c_str()) != 0)
    _exit(126);
  if (start.fileSizeLimit != 0) {
    const rlimit limit{start.fileSizeLimit, start.fileSizeLimit};
    signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit then fails instead of killing
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  if (start.user &&
      (setgroups(0, nullptr) != 0 || setresgid(*start.user, *start.user, *start.user) != 0 ||
       setresuid(*start.user, *start.user, *start.user) != 0))
    _exit(125);
  if (start.gate[0] >= 0) {
    char byte;
    while (::read(start.gate[0], &byte, 1) > 0) {
    }
  }
  execv(program.c_str(), argv.data());
  _exit(127);
}

// Waits for the program and reads what it wrote to the file named.
inline ToolOutcome FinishTool(pid_t pid, const std::filesystem::path& output) {
  ToolOutcome outcome;
  int status = 0;
  rusage usage{};
  if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
    if (WIFEXITED(status)) outcome.code = WEXITSTATUS(status);
    outcome.maxResidentKiB = usage.ru_maxrss;
  }
  std::ifstream in(output, std::ios::binary);
  outcome.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return outcome;
}

}  // namespace keytool
