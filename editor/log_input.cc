/*
 * Reads a whole log into memory, from a named file or from standard input, whose descriptor is
 * then pointed back at the terminal.
 */
#include "editor/log_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/pc/host_files.h"

namespace editor {
namespace {

std::optional<std::string> readAll(int fd, std::string& error) {
  std::string log;
  if (pc::host::readAll(fd, log)) return log;
  // errno is read at once, before another library call can change it.
  error = std::strerror(errno);
  return std::nullopt;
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
    // The log must be read to its end before this, because dup2 closes the old descriptor 0. If no
    // terminal can take its place, the log already read is dropped and the call fails.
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
