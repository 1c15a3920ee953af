// The host's file calls, each first asking the fault plan whether it is to fail.
#include "platform/pc/host_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace pc::host {
namespace {

namespace fs = std::filesystem;
// Bounds the walk in linkTarget(), so links that form a circle end it with a path that is still a
// link.
constexpr int kMaxLinkDepth = 40;

struct Fault {
  bool armed = false;
  Call call = Call::Open;
  int remaining = 0;
  int error = 0;
  bool shortWrite = false;
};
Fault fault;

// True when this call is the one to fail; errno is set then.
bool fails(Call call) {
  // Only calls of the armed kind reach the countdown: with remaining at 3, two of them pass and
  // the third brings it to 0 and fails.
  if (!fault.armed || fault.call != call || --fault.remaining > 0) return false;
  fault.armed = false;
  errno = fault.error;
  return true;
}

}  // namespace

void injectFault(Call call, int count, int error, bool shortWrite) {
  fault = {true, call, count, error, shortWrite};
}

void clearFaults() {
  fault = {};
}

int open(const char* path, int flags, mode_t mode) {
  if (fails((flags & O_CREAT) ? Call::Create : Call::Open)) return -1;
  return ::open(path, flags, mode);
}

ssize_t write(int fd, const void* bytes, std::size_t count) {
  bool shortWrite = fault.shortWrite;
  if (fails(Call::Write)) {
    if (!shortWrite || count < 2) return -1;
    // Arms the next write to fail before half the bytes go out: a write of 10 returns 5 and the
    // one after it returns -1. A single byte has no half to write, so it fails at once.
    injectFault(Call::Write, 1, fault.error);
    return ::write(fd, bytes, count / 2);
  }
  return ::write(fd, bytes, count);
}

int fsync(int fd) {
  return fails(Call::Fsync) ? -1 : ::fsync(fd);
}

int close(int fd) {
  // A failing close still lets the descriptor go, as the host's does.
  if (fails(Call::Close)) {
    // The real close may change errno, so the injected error is put back for the caller.
    int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return ::close(fd);
}

int rename(const char* from, const char* to) {
  return fails(Call::Rename) ? -1 : ::rename(from, to);
}

int link(const char* from, const char* to) {
  return fails(Call::Link) ? -1 : ::link(from, to);
}

int unlink(const char* path) {
  return fails(Call::Unlink) ? -1 : ::unlink(path);
}

int fchown(int fd, uid_t owner, gid_t group) {
  return fails(Call::Fchown) ? -1 : ::fchown(fd, owner, group);
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A short count ends the loop as a failure, so only an interrupted write is tried again. errno
    // may then hold no error of this write.
    if (n <= 0 || std::size_t(n) != bytes.size()) return false;
    bytes.remove_prefix(std::size_t(n));
  }
  return true;
}

bool readAll(int fd, std::string& bytes) {
  bytes.clear();
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // 0 is the end of the file and gives true; bytes read before an error stay in the string.
    if (n <= 0) return n == 0;
    bytes.append(buffer, std::size_t(n));
  }
}

fs::path linkTarget(fs::path path) {
  for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) break;
    fs::path target = fs::read_symlink(path, ec);
    if (ec) break;
    // A relative target counts from the link's own directory, while an absolute one replaces the
    // whole path: /a/x pointing to b gives /a/b, pointing to /c gives /c.
    path = path.parent_path() / target;
  }
  return path;
}

}  // namespace pc::host
