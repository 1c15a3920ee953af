// A small filesystem for tests of a full disk.
#pragma once
#include <sched.h>
#include <sys/mount.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/requirement.h"

namespace pc {

// A filesystem of 64 KiB mounted over a directory in a mount namespace of this process.
class SmallFilesystem {
 public:
  // Threads started after it see the mount too; those running before do not.
  explicit SmallFilesystem(const std::filesystem::path& where, const char* size = "64k")
      : where_(where) {
    if (::unshare(CLONE_NEWNS) != 0) return;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return;
    mounted_ =
        ::mount("tmpfs", where.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
  }
  ~SmallFilesystem() {
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  // Makes room, as a user would by deleting other files.
  bool grow(const char* size = "1m") {
    return ::mount(nullptr, where_.c_str(), nullptr, MS_REMOUNT,
                   (std::string("size=") + size).c_str()) == 0;
  }

 private:
  std::filesystem::path where_;
  bool mounted_ = false;
};

}  // namespace pc

// Ends a test that needs its small filesystem when none could be mounted.
#define KESTREL_REQUIRE_MOUNTED(filesystem) \
  KESTREL_REQUIRE((filesystem).mounted(), "cannot mount a small filesystem here")
