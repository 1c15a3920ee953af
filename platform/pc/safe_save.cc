// A save step by step: the target found, the old backup cleared, the backup made, the
// new text written beside the target and renamed over it, or written into it.
#include "platform/pc/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <vector>

#include "platform/pc/host_files.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kPermissionBits = 07777;
constexpr int kTemporaryTries = 100;
constexpr int kRestoreTries = 3;

bool readAll(const fs::path& file, std::string& bytes) {
  int fd = host::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool read = host::readAll(fd, bytes);
  ::close(fd);
  return read;
}

// Writes, fsyncs and closes an open file; the result names the step that failed.
SaveResult finish(int fd, std::string_view bytes, bool cut) {
  bool written = host::writeAll(fd, bytes) && (!cut || ::ftruncate(fd, off_t(bytes.size())) == 0) &&
                 host::fsync(fd) == 0;
  bool closed = host::close(fd) == 0;
  if (!written) return SaveResult::WriteFailed;
  return closed ? SaveResult::Saved : SaveResult::CloseFailed;
}

// A name beside the target for a file of the save's own.
fs::path besideName(const fs::path& target) {
  static std::mt19937 random{std::random_device{}()};
  return target.parent_path() /
         ("." + target.filename().string() + ".ksedit-" + std::to_string(random() % 1000000));
}

// A new file beside the target, under a name nobody else has taken.
int createBeside(const fs::path& target, fs::path& made, mode_t mode) {
  for (int i = 0; i < kTemporaryTries; ++i) {
    made = besideName(target);
    int fd = host::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The old version written anew under another name; nothing is left of a failed copy.
bool copyFile(const fs::path& from, const fs::path& to, const struct stat& old) {
  std::string bytes;
  if (!readAll(from, bytes)) return false;
  int fd = host::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      old.st_mode & 0600);
  if (fd < 0) return false;
  // Who may read the old version may read its backup, where the process can say so.
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
  }
  ::fchmod(fd, old.st_mode & kPermissionBits);
  if (finish(fd, bytes, false) == SaveResult::Saved) return true;
  host::unlink(to.c_str());
  return false;
}

// Clears the way for a new backup. A link there goes as a link, its target untouched;
// a directory, a read-only file or one that cannot be removed stays.
bool clearBackup(const fs::path& backup) {
  struct stat status {};
  if (::lstat(backup.c_str(), &status) != 0) return errno == ENOENT;
  if (S_ISDIR(status.st_mode)) return false;
  if (!S_ISLNK(status.st_mode) && !(status.st_mode & S_IWUSR)) return false;
  return host::unlink(backup.c_str()) == 0;
}

bool inGroup(gid_t group) {
  if (group == ::getegid()) return true;
  std::vector<gid_t> groups(std::size_t(std::max(::getgroups(0, nullptr), 0)));
  int count = ::getgroups(int(groups.size()), groups.data());
  for (int i = 0; i < count; ++i)
    if (groups[std::size_t(i)] == group) return true;
  return false;
}

// Whether a new file of this process can be given the old file's owner and group.
bool ownerCanBeKept(const struct stat& old) {
  if (::geteuid() == 0) return true;
  return old.st_uid == ::geteuid() && inGroup(old.st_gid);
}

bool ownerMayWrite(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && (status.st_mode & S_IWUSR);
}

// Makes the rename last. The new text itself is on disk already, so a directory that
// cannot be synced does not make the save a failure.
void syncDirectory(const fs::path& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  host::fsync(fd);
  ::close(fd);
}

class Save {
 public:
  Save(const SaveRequest& request, std::string_view bytes)
      : request_(request), bytes_(bytes), target_(host::linkTarget(request.file)) {}

  SaveOutcome run() {
    if (::lstat(target_.c_str(), &old_) == 0) {
      // Only a regular file is replaced; a read-only one is not written at all.
      if (!S_ISREG(old_.st_mode) || !(old_.st_mode & S_IWUSR)) return endWith(kCreate);
      exists_ = true;
    } else if (errno != ENOENT) {
      return endWith(kCreate);
    }
    if (!ownerMayWrite(target_.parent_path())) return endWith(kCreate);
    if (request_.backup) backup_ = target_.parent_path() / request_.backup->filename();
    if (backup_ && *backup_ == target_) backup_.reset();
    bool inPlace = exists_ && (old_.st_nlink > 1 || !ownerCanBeKept(old_));
    if (!inPlace) {
      SaveResult result = createReplacement(inPlace);
      if (result != SaveResult::Saved) return endWith(result);
    }
    if (!makeBackup(inPlace)) return endWith(kCreate);
    return inPlace ? rewrite() : replace();
  }

 private:
  static constexpr SaveResult kCreate = SaveResult::CannotCreate;

  SaveOutcome endWith(SaveResult result) {
    if (!temporary_.empty()) host::unlink(temporary_.c_str());
    outcome_.result = result;
    return outcome_;
  }

  // The temporary file, with the old file's mode, owner and group. Where the owner
  // cannot be given, the file is rewritten in place instead.
  SaveResult createReplacement(bool& inPlace) {
    mode_t mode = exists_ ? old_.st_mode & kPermissionBits : 0666;
    fd_ = createBeside(target_, temporary_, exists_ ? mode & 0600 : mode);
    if (fd_ < 0) {
      temporary_.clear();
      return kCreate;
    }
    if (!exists_) return SaveResult::Saved;
    struct stat made {};
    ::fstat(fd_, &made);
    if ((made.st_uid != old_.st_uid || made.st_gid != old_.st_gid) &&
        host::fchown(fd_, old_.st_uid, old_.st_gid) != 0) {
      ::close(fd_);
      fd_ = -1;
      host::unlink(temporary_.c_str());
      temporary_.clear();
      inPlace = true;
      return SaveResult::Saved;
    }
    ::fchmod(fd_, mode);  // after the owner, which may clear set-id bits
    return SaveResult::Saved;
  }

  // The old version under the backup name: a second link to it, or, where the file is
  // rewritten in place or links cannot be made, a copy.
  bool makeBackup(bool inPlace) {
    if (!exists_ || !backup_ || request_.keepBackup) return true;
    if (!clearBackup(*backup_)) {
      outcome_.backupNotMade = true;
      return true;
    }
    if (!inPlace) {
      if (host::link(target_.c_str(), backup_->c_str()) == 0) return true;
      if (errno != EXDEV && errno != EPERM && errno != EMLINK && errno != EOPNOTSUPP) return false;
    }
    return copyFile(target_, *backup_, old_);
  }

  SaveOutcome replace() {
    SaveResult result = finish(fd_, bytes_, false);
    if (result != SaveResult::Saved) return endWith(result);
    if (host::rename(temporary_.c_str(), target_.c_str()) != 0) return endWith(kCreate);
    temporary_.clear();
    syncDirectory(target_.parent_path());
    return endWith(SaveResult::Saved);
  }

  // The new text written into the old file, which is put back from a copy on failure.
  SaveOutcome rewrite() {
    fs::path source;
    if (backup_ && (request_.keepBackup || !outcome_.backupNotMade)) {
      source = *backup_;
    } else {
      source = besideName(target_);
      if (!copyFile(target_, source, old_)) return endWith(kCreate);
      temporary_ = source;
    }
    int fd = host::open(target_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return endWith(kCreate);
    SaveResult result = finish(fd, bytes_, true);
    if (result != SaveResult::Saved) outcome_.fileDamaged = !restore(source);
    return endWith(result);
  }

  // The old text written back over a failed rewrite. It fits in the blocks the file
  // had, so a disk that filled takes it; a failure that passes is tried again.
  bool restore(const fs::path& source) {
    std::string old;
    if (!readAll(source, old)) return false;
    for (int attempt = 0; attempt < kRestoreTries; ++attempt) {
      int fd = host::open(target_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
      if (fd >= 0 && finish(fd, old, true) == SaveResult::Saved) return true;
    }
    return false;
  }

  const SaveRequest& request_;
  std::string_view bytes_;
  fs::path target_;
  std::optional<fs::path> backup_;
  struct stat old_ {};
  bool exists_ = false;
  int fd_ = -1;
  fs::path temporary_;  // removed on every way out but a successful rename
  SaveOutcome outcome_;
};

}  // namespace

SaveOutcome saveFile(const SaveRequest& request, std::string_view bytes) {
  return Save(request, bytes).run();
}

}  // namespace pc
