#include "editor/log_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace editor {
namespace {

std::optional<std::string> readAll(int fd, std::string& error) {
  std::string log;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) return log;
    log.append(buffer, std::size_t(n));
  }
}

}  // namespace

std::optional<std::string> ReadLog(std::string_view name, std::string& error) {
  if (name == "-") {
    if (::isatty(STDIN_FILENO)) {
      error = "standard input is the terminal, not a log of messages";
      return std::nullopt;
    }
    auto log = readAll(STDIN_FILENO, error);
    if (!log) return log;
    int terminal = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (terminal < 0 || ::dup2(terminal, STDIN_FILENO) < 0) {
      error = std::string("no terminal to read keys from: ") + std::strerror(errno);
      return std::nullopt;
    }
    ::close(terminal);
    return log;
  }
  int fd = ::open(std::string(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  // Opened without blocking so a FIFO without writer does not hang; read it as usual.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  auto log = readAll(fd, error);
  ::close(fd);
  return log;
}

}  // namespace editor
