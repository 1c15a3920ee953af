// The printer: a job opens its destination at the first byte and hands it over at its
// end; a command runs for one job and may go on after it.
#include "platform/pc/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <string_view>

extern char** environ;

namespace pc {
namespace {

// A device or command that takes no byte for this long drops the rest of the job.
constexpr int kStallTimeoutMs = 1000;
constexpr std::size_t kPendingLimit = 4096;

bool onPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  for (std::string_view dirs = path;;) {
    auto colon = dirs.find(':');
    std::string directory(dirs.substr(0, colon));
    std::string candidate = (directory.empty() ? "." : directory) + "/" + std::string(program);
    struct stat status {};
    if (::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0)
      return true;
    if (colon == std::string_view::npos) return false;
    dirs.remove_prefix(colon + 1);
  }
}

std::string configuredDestination() {
  if (const char* destination = std::getenv("KESTREL_PRINTER")) return destination;
  return onPath("lp") ? "|lp" : "";
}

// The command under sh, its output and complaints kept off the screen the program
// draws, reading the pipe. -1 when it cannot start.
int startCommand(const std::string& command, std::vector<pid_t>& started) {
  // A command that stops reading must not end the program.
  static std::once_flag sigpipeIgnored;
  std::call_once(sigpipeIgnored, [] { std::signal(SIGPIPE, SIG_IGN); });
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  std::string script = "exec >/dev/null 2>&1\n" + command;
  const char* argv[] = {"sh", "-c", script.c_str(), nullptr};
  pid_t pid = -1;
  int failed = posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[0]);
  if (failed != 0) {
    ::close(ends[1]);
    return -1;
  }
  started.push_back(pid);
  ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
  return ends[1];
}

// A file to append to (made when missing) or a character device; anything else, a FIFO
// above all, is refused, as it could hold the program up.
int openDevice(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !(S_ISREG(status.st_mode) || S_ISCHR(status.st_mode))) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

Printer::Printer() : destination_(configuredDestination()) {}

Printer::~Printer() {
  endJob();
  reap();
}

void Printer::startJob() {
  reap();
  struct stat status {};
  bool command = destination_.front() == '|';
  // Checked before the open, which would wait for a FIFO's reader.
  if (!command && ::stat(destination_.c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
      !S_ISCHR(status.st_mode))
    out_ = -1;
  else
    out_ = command ? startCommand(destination_.substr(1), commands_) : openDevice(destination_);
  unavailable_ = out_ < 0;
}

void Printer::write(const void* bytes, std::size_t count) {
  if (destination_.empty() || unavailable_) return;
  if (out_ < 0) startJob();
  if (out_ < 0) return;
  for (std::size_t i = 0; i < count; ++i)
    encoder_.put(static_cast<const uint8_t*>(bytes)[i], pending_);
  if (pending_.size() >= kPendingLimit) flush();
}

// Hands the pending bytes on, waiting a short while for a device or command that is
// slow to take them; one that takes nothing in that time drops the rest of the job.
void Printer::flush() {
  std::string_view rest = pending_;
  while (!rest.empty() && !unavailable_) {
    ssize_t n = ::write(out_, rest.data(), rest.size());
    if (n > 0) {
      rest.remove_prefix(std::size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    pollfd ready = {out_, POLLOUT, 0};
    if (n < 0 && errno == EAGAIN && ::poll(&ready, 1, kStallTimeoutMs) > 0 &&
        !(ready.revents & (POLLERR | POLLHUP)))
      continue;
    unavailable_ = true;
  }
  pending_.clear();
}

void Printer::endJob() {
  encoder_ = TextEncoder(encoder_.convention());
  if (out_ >= 0) {
    flush();
    ::close(out_);
    out_ = -1;
  }
  pending_.clear();
  unavailable_ = false;
  reap();
}

void Printer::reap() {
  std::erase_if(commands_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

void Printer::waitForCommands() {
  for (pid_t pid : commands_)
    ::waitpid(pid, nullptr, 0);
  commands_.clear();
}

}  // namespace pc
