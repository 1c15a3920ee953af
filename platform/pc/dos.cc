// DOS file services on the host: handles, and files under drive C: opened, created,
// renamed and deleted with DOS's view of read-only files and directories.
#include "platform/pc/dos.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/pc/host_files.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

// Handles 0 to 2 are also the host's descriptor numbers, which hostFd relies on.
constexpr uint16_t kStdin = 0, kStderr = 2, kAuxHandle = 3;
constexpr uint16_t kFirstFileHandle = 5;
// Handles 5 to 19 are left for files, so at most 15 are open at once.
constexpr uint16_t kHandleCount = 20;  // DOS's handle table, the standard devices included
// Every file is opened without waiting, so a FIFO never blocks the program.
constexpr int kOpenFlags = O_CLOEXEC | O_NONBLOCK;

// openOrCreate decides by kFileNotFound and kFileExists, so those two must keep their exact
// meaning. Errors without a case of their own, such as EACCES or EIO, become access denied.
uint16_t dosError(int error) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EXDEV:
      return kNotSameDevice;
    case EEXIST:
      return kFileExists;
    default:
      return kAccessDenied;
  }
}

// Reads errno, so it must follow the failed call before another call can change it.
DosReply hostFailure() {
  return DosReply::failure(dosError(errno));
}

// The status of the file a path leads to, or of the entry itself when links are not
// followed.
std::optional<struct stat> statOf(const fs::path& path, Links links = Links::Follow) {
  struct stat status {};
  const int result =
      links == Links::Follow ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
  // errno is left as stat set it; the create functions look at it to tell a missing file from
  // other failures.
  if (result != 0) return std::nullopt;
  return status;
}

// Also closes the gap between the checks and the open, where a link could be planted.
int noFollowFlag(Links links) {
  return links == Links::NoFollow ? O_NOFOLLOW : 0;
}

bool ownerMayWrite(const struct stat& status) {
  // The owner's write bit plays the part of DOS's read-only attribute. It is looked at directly,
  // since the host would let root write to a file of mode 0444.
  return (status.st_mode & S_IWUSR) != 0;
}

bool directoryWritable(const fs::path& entry) {
  auto status = statOf(entry.parent_path());
  return status && ownerMayWrite(*status);
}

// The file a call acts on: where the name's links end, or the name's own entry.
fs::path fileOf(const fs::path& entry, Links links) {
  // With links followed, remove and rename act on the file a link leads to and leave the link
  // standing, where a plain unlink would take the link itself.
  return links == Links::Follow ? host::linkTarget(entry) : entry;
}

// Reads up to count bytes, fewer only at the end of the file (or of a console line).
std::optional<std::size_t> readBytes(int fd, char* bytes, std::size_t count, bool oneLine) {
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::read(fd, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Bytes already read are handed over and the error is dropped; only a failure before the
      // first byte gives nothing.
      if (done > 0) break;
      return std::nullopt;
    }
    done += std::size_t(n);
    // A terminal's read ends with the line, and asking again for the rest of count would wait for
    // another line.
    if (n == 0 || oneLine) break;
  }
  return done;
}

// Writes count bytes; a full disk, like any failure after some bytes went out, is a
// short count.
std::optional<std::size_t> writeBytes(int fd, const char* bytes, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = host::write(fd, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) {
      done += std::size_t(n);
      continue;
    }
    // If 60 of 100 bytes went out before an error, the answer is 60. A disk full from the start
    // gives 0 rather than a failure, and stopping at n == 0 keeps the loop from spinning.
    if (n == 0 || errno == ENOSPC || errno == EDQUOT || done > 0) break;
    return std::nullopt;
  }
  return done;
}

}  // namespace

Dos::Dos(Clock& clock) : clock_(clock) {}

Dos::~Dos() {
  for (auto [handle, fd] : files_)
    ::close(fd);
}

void Dos::mountC(fs::path hostDirectory) {
  names_.mount(hostDirectory);
}

void Dos::preferSpelling(std::string hostName) {
  names_.preferSpelling(hostName);
}

DosReply Dos::currentDirectory(uint8_t drive, std::string& directory) const {
  // Drive 0 means the current drive and the others count from 1, while currentDrive() counts from
  // 0, hence the + 1. The directory given back is always the root, as an empty string.
  if (drive != 0 && drive != currentDrive() + 1) return DosReply::failure(kInvalidDrive);
  directory.clear();
  return DosReply::success();
}

std::optional<fs::path> Dos::hostPath(std::string_view name) const {
  return names_.hostPath(name);
}

std::optional<uint16_t> Dos::freeHandle() const {
  for (uint16_t handle = kFirstFileHandle; handle < kHandleCount; ++handle)
    if (!files_.contains(handle)) return handle;
  return std::nullopt;
}

DosReply Dos::adopt(int fd) {
  // Callers must have checked freeHandle() before they opened fd, as an empty result is not
  // handled here. From here on the table owns the descriptor, until close or the destructor.
  uint16_t handle = *freeHandle();
  files_[handle] = fd;
  return DosReply::success(handle);
}

int Dos::hostFd(uint16_t handle) const {
  if (handle <= kStderr) return handle;
  auto it = files_.find(handle);
  // Device handles above 2 are not in the table, so they give -1 like unknown ones; read and write
  // deal with them first.
  return it == files_.end() ? -1 : it->second;
}

void Dos::setTextConvention(TextConvention text) {
  // Whether a file gets a text reader or writer is settled when it is opened or created, so files
  // already open gain none by this call.
  textConvention_ = text;
  printer_.setConvention(text);
}

DosReply Dos::open(std::string_view name, OpenAccess access, Links links) {
  DosReply reply = openFile(name, access, links);
  // This only puts an empty slot in the table; the first read fills it. Files opened for writing
  // or for both stay plain bytes.
  if (reply.ok() && textConvention_ && access == OpenAccess::Read) readers_[reply.value];
  return reply;
}

DosReply Dos::create(std::string_view name, Privacy privacy, Links links) {
  return madeAnew(createFile(name, privacy, links));
}

DosReply Dos::createNew(std::string_view name, Privacy privacy, Links links) {
  return madeAnew(createNewFile(name, privacy, links));
}

DosReply Dos::madeAnew(DosReply reply) {
  // Only files made or emptied by a create call are encoded as text, since their writer sees the
  // content from its first byte.
  if (reply.ok() && textConvention_) writers_.emplace(reply.value, TextWriter(*textConvention_));
  return reply;
}

DosReply Dos::openFile(std::string_view name, OpenAccess access, Links links) {
  int flags;
  switch (access) {
    case OpenAccess::Read:
      flags = O_RDONLY;
      break;
    case OpenAccess::Write:
      flags = O_WRONLY;
      break;
    case OpenAccess::ReadWrite:
      flags = O_RDWR;
      break;
    default:
      return DosReply::failure(kInvalidAccess);
  }
  auto path = hostPath(name);
  if (!path) return DosReply::failure(kPathNotFound);
  auto status = statOf(*path, links);
  if (!status) return hostFailure();
  // Only reached when links are not followed, as stat reports the target and never a link.
  if (S_ISLNK(status->st_mode)) return DosReply::failure(kPathNotFound);
  if (!S_ISREG(status->st_mode)) return DosReply::failure(kAccessDenied);
  if (access != OpenAccess::Read && !ownerMayWrite(*status))
    return DosReply::failure(kAccessDenied);
  // Checked before the open, so that a full table leaves no descriptor to give back.
  if (!freeHandle()) return DosReply::failure(kTooManyOpenFiles);
  return adoptRegular(host::open(path->c_str(), flags | kOpenFlags | noFollowFlag(links)));
}

// A file opened without waiting (a FIFO put in its place meanwhile would block) and
// taken only when it is a regular file.
DosReply Dos::adoptRegular(int fd) {
  // Takes charge of fd: it ends up in the handle table or is closed here.
  if (fd < 0) return hostFailure();
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return DosReply::failure(kAccessDenied);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return adopt(fd);
}

DosReply Dos::createFile(std::string_view name, Privacy privacy, Links links) {
  auto path = hostPath(name);
  if (!path) return DosReply::failure(kPathNotFound);
  if (!freeHandle()) return DosReply::failure(kTooManyOpenFiles);
  const fs::path file = fileOf(*path, links);

  if (auto status = statOf(file, links)) {
    if (S_ISLNK(status->st_mode)) return DosReply::failure(kPathNotFound);
    if (!S_ISREG(status->st_mode) || !ownerMayWrite(*status))
      return DosReply::failure(kAccessDenied);
    // Cut only once it is known to be a regular file.
    DosReply reply =
        adoptRegular(host::open(file.c_str(), O_RDWR | kOpenFlags | noFollowFlag(links)));
    if (reply.ok() && ::ftruncate(hostFd(reply.value), 0) != 0) {
      // The handle is already in the table, so Dos::close is needed to release both it and the
      // descriptor.
      close(reply.value);
      return DosReply::failure(kAccessDenied);
    }
    return reply;
  }
  // errno still comes from statOf. Only a missing file goes on to be created; a loop of links or a
  // closed directory is reported.
  if (errno != ENOENT) return hostFailure();
  return createMissing(*path, file, privacy);
}

DosReply Dos::createNewFile(std::string_view name, Privacy privacy, Links links) {
  auto path = hostPath(name);
  if (!path) return DosReply::failure(kPathNotFound);
  if (!freeHandle()) return DosReply::failure(kTooManyOpenFiles);
  const fs::path file = fileOf(*path, links);
  // Anything that holds the name counts, a directory too, and a dangling link when links are not
  // followed.
  if (statOf(file, links)) return DosReply::failure(kFileExists);
  if (errno != ENOENT) return hostFailure();
  return createMissing(*path, file, privacy);
}

DosReply Dos::createMissing(const fs::path& entry, const fs::path& file, Privacy privacy) {
  // A dangling link leads to a place someone else chose, so it is a name taken; only a
  // file this PC moved away (a save's backup) is brought back through it.
  if (file != entry && !vacatedModes_.contains(file)) return DosReply::failure(kAccessDenied);
  if (!statOf(file.parent_path())) return DosReply::failure(kPathNotFound);
  if (!directoryWritable(file)) return DosReply::failure(kAccessDenied);

  std::optional<mode_t> mode;  // set when the umask must not decide
  // When a save renames a file of mode 0640 to its backup and creates the old name again, the new
  // file gets 0640 back. OwnerOnly then strips the group and other bits: 0640 becomes 0600, and
  // without a remembered mode it is 0600 as well.
  if (auto vacated = vacatedModes_.find(file); vacated != vacatedModes_.end())
    mode = vacated->second;
  if (privacy == Privacy::OwnerOnly) mode = mode ? *mode & S_IRWXU : S_IRUSR | S_IWUSR;
  // O_EXCL: a file or link that appeared meanwhile is not taken over.
  int fd = host::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, mode.value_or(0666));
  if (fd < 0) return hostFailure();
  // The umask has already cut the mode given to open: 0664 under umask 022 arrives as 0644. fchmod
  // is not subject to it.
  if (mode) ::fchmod(fd, *mode);
  vacatedModes_.erase(file);
  return adopt(fd);
}

DosReply Dos::openOrCreate(std::string_view name, OpenAccess access, Privacy privacy, Links links,
                           bool& created) {
  constexpr int kTries = 8;  // each lost race means another program made the file
  DosReply reply = DosReply::failure(kFileExists);
  // The file may appear between open's "not found" and createNew's "exists"; then the next round
  // opens it. Any other outcome ends the loop, and after eight lost races the caller gets
  // kFileExists.
  for (int i = 0; i < kTries && !reply.ok() && reply.value == kFileExists; ++i) {
    created = false;
    reply = open(name, access, links);
    if (reply.ok() || reply.value != kFileNotFound) return reply;
    reply = createNew(name, privacy, links);
    created = reply.ok();
  }
  return reply;
}

DosReply Dos::lock(uint16_t handle) {
  const int fd = handle >= kFirstFileHandle ? hostFd(handle) : -1;
  if (fd < 0) return DosReply::failure(kInvalidHandle);
  // Waits as long as another holder keeps the lock; a signal that interrupts the wait only starts
  // it again.
  while (::flock(fd, LOCK_EX) != 0)
    if (errno != EINTR) return hostFailure();
  struct stat status {};
  if (::fstat(fd, &status) != 0) return hostFailure();
  // The previous holder may have deleted the file during the wait, and a lock on a file without a
  // name guards nothing. The handle stays open in that case, for the caller to close.
  return status.st_nlink == 0 ? DosReply::failure(kFileNotFound) : DosReply::success();
}

bool Dos::ownerOnly(uint16_t handle) const {
  const int fd = handle >= kFirstFileHandle ? hostFd(handle) : -1;
  struct stat status {};
  // An unknown handle, a device or a failed fstat answers false. Execute bits are not looked at,
  // so 0711 still passes.
  return fd >= 0 && ::fstat(fd, &status) == 0 && status.st_uid == ::geteuid() &&
         (status.st_mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH)) == 0;
}

DosReply Dos::close(uint16_t handle) {
  if (handle < kFirstFileHandle) return DosReply::success();  // the devices stay
  auto it = files_.find(handle);
  if (it == files_.end()) return DosReply::failure(kInvalidHandle);
  int fd = it->second;
  // The handle becomes free even if the flush or the host's close fails.
  files_.erase(it);
  bool flushed = true;
  if (auto writer = writers_.find(handle); writer != writers_.end()) {
    // The writer may still hold a last part of the text, which must go out while fd is open. An
    // empty result from writeBytes never equals the size, so a failure and a short count both
    // clear flushed.
    std::string rest = writer->second.finish();
    flushed = writeBytes(fd, rest.data(), rest.size()) == rest.size();
    writers_.erase(writer);
  }
  // The handle number is given out again, and a reader left here would serve the old file's text
  // to the next one.
  readers_.erase(handle);
  // host::close stands first so that the descriptor is closed even when the flush failed.
  return host::close(fd) == 0 && flushed ? DosReply::success() : hostFailure();
}

DosReply Dos::read(uint16_t handle, void* buffer, uint16_t count) {
  if (handle == kAuxHandle || handle == kPrinterHandle) return DosReply::success(0);
  int fd = hostFd(handle);
  if (fd < 0) return DosReply::failure(kInvalidHandle);
  auto* bytes = static_cast<char*>(buffer);
  if (auto reader = readers_.find(handle); reader != readers_.end()) {
    // The first read takes in the file, up to kLargestTextFile bytes, and later reads are served
    // from memory. If reading fails, the slot stays empty and the next call tries again.
    if (!reader->second) {
      std::string file(kLargestTextFile, '\0');
      auto got = readBytes(fd, file.data(), file.size(), false);
      if (!got) return hostFailure();
      file.resize(*got);
      reader->second.emplace(file, *textConvention_);
    }
    return DosReply::success(uint16_t(reader->second->read(bytes, count)));
  }
  auto done = readBytes(fd, bytes, count, handle == kStdin);  // the console gives a line
  return done ? DosReply::success(uint16_t(*done)) : hostFailure();
}

DosReply Dos::write(uint16_t handle, const void* buffer, uint16_t count) {
  if (handle == kAuxHandle) return DosReply::success(count);
  if (handle == kPrinterHandle) {
    printer_.write(buffer, count);
    return DosReply::success(count);
  }
  int fd = hostFd(handle);
  if (fd < 0) return DosReply::failure(kInvalidHandle);
  // In DOS a write of no bytes sets the file's length to the current position: at 100 in a file of
  // 300 bytes, 100 remain. The devices have no length to set.
  if (count == 0) {
    if (handle < kFirstFileHandle) return DosReply::success(0);
    off_t at = ::lseek(fd, 0, SEEK_CUR);
    return at >= 0 && ::ftruncate(fd, at) == 0 ? DosReply::success(0) : hostFailure();
  }
  const auto* bytes = static_cast<const char*>(buffer);
  if (auto writer = writers_.find(handle); writer != writers_.end()) {
    std::string file = writer->second.encode(bytes, count);
    auto done = writeBytes(fd, file.data(), file.size());
    // Encoding can change the number of bytes, and the program compares the reply with its own
    // count, so the host's count is turned back into text bytes.
    return done ? DosReply::success(uint16_t(writer->second.textWritten(*done))) : hostFailure();
  }
  auto done = writeBytes(fd, bytes, count);
  return done ? DosReply::success(uint16_t(*done)) : hostFailure();
}

DosReply Dos::remove(std::string_view name, Links links) {
  auto path = hostPath(name);
  if (!path) return DosReply::failure(kPathNotFound);
  const fs::path file = fileOf(*path, links);
  auto status = statOf(file, links);
  if (!status) return hostFailure();
  // The host asks only for a writable directory before it deletes; the check of the file's own bit
  // makes a read-only file stay, as in DOS.
  if (S_ISDIR(status->st_mode) || !ownerMayWrite(*status) || !directoryWritable(file))
    return DosReply::failure(kAccessDenied);
  return host::unlink(file.c_str()) == 0 ? DosReply::success() : hostFailure();
}

DosReply Dos::seek(uint16_t handle, int32_t offset, SeekFrom from, uint32_t* position) {
  int whence;
  switch (from) {
    case SeekFrom::Start:
      whence = SEEK_SET;
      break;
    case SeekFrom::Current:
      whence = SEEK_CUR;
      break;
    case SeekFrom::End:
      whence = SEEK_END;
      break;
    default:
      return DosReply::failure(kInvalidFunction);
  }
  off_t at = 0;  // the devices stay at 0
  if (handle >= kFirstFileHandle) {
    auto it = files_.find(handle);
    if (it == files_.end()) return DosReply::failure(kInvalidHandle);
    at = ::lseek(it->second, offset, whence);
    // A position before the start of the file, such as -10 from Start, is EINVAL on the host and
    // an invalid function here.
    if (at < 0)
      return DosReply::failure(errno == EINVAL ? uint16_t(kInvalidFunction) : dosError(errno));
  }
  if (position) *position = uint32_t(at);
  // The reply holds only the low 16 bits: at 70000 it says 4464, and *position has the full value.
  return DosReply::success(uint16_t(at));
}

DosReply Dos::rename(std::string_view from, std::string_view to, Links links) {
  auto fromPath = hostPath(from);
  auto toPath = hostPath(to);
  if (!fromPath || !toPath) return DosReply::failure(kPathNotFound);
  const fs::path file = fileOf(*fromPath, links);
  // Taken before the move, because the mode remembered below can no longer be read under the old
  // name afterwards.
  auto status = statOf(file, links);
  if (!status) return hostFailure();
  if (S_ISDIR(status->st_mode)) return DosReply::failure(kAccessDenied);
  struct stat taken {};
  // The host's rename would silently replace an existing file, while DOS refuses. lstat makes a
  // dangling link count as taken too.
  if (::lstat(toPath->c_str(), &taken) == 0) return DosReply::failure(kAccessDenied);
  // Both directories change in a move. The file's own write bit is not asked for, so a read-only
  // file can be renamed.
  if (!directoryWritable(file) || !directoryWritable(*toPath))
    return DosReply::failure(kAccessDenied);
  if (host::rename(file.c_str(), toPath->c_str()) != 0) return hostFailure();
  // A link's own bits (all set) are no mode for a file made in its place.
  if (S_ISREG(status->st_mode))
    vacatedModes_[file] = status->st_mode & (S_IRWXU | S_IRWXG | S_IRWXO);
  // The new name is occupied again, so a mode remembered from an earlier move away from it no
  // longer applies.
  vacatedModes_.erase(*toPath);
  return DosReply::success();
}

}  // namespace pc
