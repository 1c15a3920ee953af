/*
 * Starts a program on a pseudo-terminal and drives it from the master side. Output is read only in
 * settle, which stamps its arrival and appends it to output_; send reads nothing, so callers
 * alternate the two. waitForExit also reads through settle, so a program still writing as it ends
 * is not held up by a full terminal. Once running has collected the exit, exited_ keeps pid_ from
 * being signalled or waited for again.
 */
#include "bench/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace bench {

PtySession::PtySession(const PtyLaunch& launch) {
  // Everything exec needs is prepared before the fork, so the child only calls it.
  std::vector<char*> argv{const_cast<char*>(launch.program.c_str())};
  for (const auto& a : launch.arguments)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& e : launch.environment)
    envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(launch.rows);
  size.ws_col = static_cast<unsigned short>(launch.columns);

  forked_ = Clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    // The child leaves by _exit, so it neither flushes stdio buffers copied from the parent nor
    // runs its exit handlers.
    if (chdir(launch.directory.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // Without this, a program started by a later session would inherit this master and keep the
  // terminal open after the destructor closes it.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
}

PtySession::~PtySession() {
  if (!exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(master_);
}

void PtySession::send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = write(master_, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) throw std::runtime_error("the program's terminal takes no input");
    bytes.remove_prefix(std::size_t(put));
  }
}

std::string PtySession::settle(int quietMs, int capMs) {
  std::string got;
  auto start = Clock::now();
  auto cap = start + std::chrono::milliseconds(capMs);
  auto quietFrom = start;
  while (!closed_) {
    auto now = Clock::now();
    // Each arrival restarts the quiet period: with settle(30, 2000) and a single burst at 10 ms,
    // the loop ends at about 40 ms.
    auto quietEnd = quietFrom + std::chrono::milliseconds(quietMs);
    auto until = std::min(quietEnd, cap);
    if (now >= until) break;
    pollfd watched{master_, POLLIN, 0};
    // Rounded up, since 0.4 ms left would otherwise become a zero timeout and spin.
    int wait = int(std::chrono::ceil<std::chrono::milliseconds>(until - now).count());
    int ready = poll(&watched, 1, wait);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char bytes[4096];
    ssize_t n = read(master_, bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      closed_ = true;  // EIO: the last holder of the program's side has closed it
      break;
    }
    auto arrived = Clock::now();
    if (!firstByte_) firstByte_ = arrived;
    lastByte_ = arrived;
    quietFrom = arrived;
    got.append(bytes, std::size_t(n));
  }
  output_ += got;
  return got;
}

double PtySession::msSinceFork(Clock::time_point when) const {
  return std::chrono::duration<double, std::milli>(when - forked_).count();
}

std::optional<double> PtySession::msToFirstByte() const {
  if (!firstByte_) return std::nullopt;
  return msSinceFork(*firstByte_);
}

std::optional<double> PtySession::msToLastByte() const {
  if (!lastByte_) return std::nullopt;
  return msSinceFork(*lastByte_);
}

std::optional<long> PtySession::peakResidentKiB() const {
  // After collection the number may belong to another process.
  if (exited_) return std::nullopt;
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return std::nullopt;
}

bool PtySession::running() {
  if (!exited_ && waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
  return !exited_;
}

bool PtySession::waitForExit(int capMs) {
  auto cap = Clock::now() + std::chrono::milliseconds(capMs);
  while (running()) {
    if (Clock::now() >= cap) return false;
    settle(5, 5);
    // With the terminal closed settle returns at once, so this sleep keeps the loop from spinning.
    if (closed_) usleep(1000);
  }
  // Output may remain unread when the exit is noticed. A surviving descendant can hold the
  // terminal open, so one empty round also ends the draining.
  while (!closed_) {
    if (settle(5, 20).empty()) break;
  }
  return true;
}

}  // namespace bench
