// The fault seam of the host's file calls: the chosen call of a kind fails once, with
// the chosen error, and every other call goes through.
#include "platform/pc/host_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "tests/temp_dir.h"

namespace pc {
namespace {

// Puts each kind of host file call behind a function that reports success as a bool, so one loop
// can check the fault seam for all of them. A test arms a fault with a kind, the number of the
// call that is to fail and an errno, then makes calls and watches which one fails. An armed fault
// is held outside the test's own objects, so each test ends with clearFaults() to keep it from
// reaching the next. The rows expect the file "there" to exist in the directory first.
struct SeamCase {
  const char* name;
  host::Call call;
  // One call of the kind in the test's directory; true when it worked.
  std::function<bool(const TempDir&, int attempt)> make;
};

// The order matters: a test below picks rows 1, 2 and 5 by index as open, write and rename.
const SeamCase kSeamCases[] = {
    {"create", host::Call::Create,
     [](const TempDir& d, int i) {
       // The attempt number gives a new name, c1 to c3, so each call that goes through really
       // creates a file.
       int fd = host::open((d / ("c" + std::to_string(i))).c_str(), O_WRONLY | O_CREAT, 0600);
       // After a failed open the && skips the close, which on -1 would replace the injected errno
       // with EBADF.
       return fd >= 0 && ::close(fd) == 0;
     }},
    {"open", host::Call::Open,
     [](const TempDir& d, int) {
       int fd = host::open((d / "there").c_str(), O_RDONLY);
       return fd >= 0 && ::close(fd) == 0;
     }},
    {"write", host::Call::Write,
     [](const TempDir& d, int) {
       int fd = ::open((d / "there").c_str(), O_WRONLY);
       // The result is kept so that the descriptor is closed even when the write fails.
       bool ok = host::write(fd, "ab", 2) == 2;
       ::close(fd);
       return ok;
     }},
    {"fsync", host::Call::Fsync,
     [](const TempDir& d, int) {
       int fd = ::open((d / "there").c_str(), O_RDONLY);
       bool ok = host::fsync(fd) == 0;
       ::close(fd);
       return ok;
     }},
    {"close", host::Call::Close,
     [](const TempDir& d, int) {
       return host::close(::open((d / "there").c_str(), O_RDONLY)) == 0;
     }},
    {"rename", host::Call::Rename,
     [](const TempDir& d, int) {
       // Written anew on each attempt, because a rename that worked has moved it away.
       d.write("from", "x");
       return host::rename((d / "from").c_str(), (d / "to").c_str()) == 0;
     }},
    {"link", host::Call::Link,
     [](const TempDir& d, int i) {
       // link() refuses a name that exists, so each attempt needs its own.
       return host::link((d / "there").c_str(), (d / ("l" + std::to_string(i))).c_str()) == 0;
     }},
    {"unlink", host::Call::Unlink,
     [](const TempDir& d, int) {
       d.write("doomed", "x");
       return host::unlink((d / "doomed").c_str()) == 0;
     }},
    {"fchown", host::Call::Fchown,
     [](const TempDir& d, int) {
       // Giving the file to its present owner needs no privileges.
       int fd = ::open((d / "there").c_str(), O_RDONLY);
       bool ok = host::fchown(fd, ::geteuid(), ::getegid()) == 0;
       ::close(fd);
       return ok;
     }},
};

TEST(HostFileSeam, TheChosenCallFailsOnceWithTheChosenError) {
  for (const auto& c : kSeamCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("there", "content");
    // Calls count from 1 after arming: the first passes, the second gets EIO, the third passes.
    host::injectFault(c.call, 2, EIO);
    EXPECT_TRUE(c.make(dir, 1)) << "the first call goes through";
    errno = 0;
    EXPECT_FALSE(c.make(dir, 2)) << "the second fails";
    EXPECT_EQ(errno, EIO);
    EXPECT_TRUE(c.make(dir, 3)) << "the fault fires once";
    host::clearFaults();
  }
}

TEST(HostFileSeam, OtherKindsOfCallAreNotCounted) {
  TempDir dir;
  dir.write("there", "content");
  host::injectFault(host::Call::Rename, 1, ENOSPC);
  EXPECT_TRUE(kSeamCases[1].make(dir, 1));  // an open
  EXPECT_TRUE(kSeamCases[2].make(dir, 1));  // a write
  errno = 0;
  EXPECT_FALSE(kSeamCases[5].make(dir, 1));
  EXPECT_EQ(errno, ENOSPC);
  host::clearFaults();
}

TEST(HostFileSeam, AShortWriteTakesPartOfTheBytesAndTheNextWriteFails) {
  TempDir dir;
  auto file = dir.write("there", "");
  int fd = ::open(file.c_str(), O_WRONLY);
  // With the last argument true, the chosen write takes 3 of the 6 bytes and the one after it
  // fails. The third works again, so the file holds abc and gh.
  host::injectFault(host::Call::Write, 1, ENOSPC, true);
  EXPECT_EQ(host::write(fd, "abcdef", 6), 3);
  errno = 0;
  EXPECT_EQ(host::write(fd, "def", 3), -1) << "the disk is full now";
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(host::write(fd, "gh", 2), 2);
  ::close(fd);
  EXPECT_EQ(dir.read("there"), "abcgh");
  host::clearFaults();
}

}  // namespace
}  // namespace pc
