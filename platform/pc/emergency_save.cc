/*
 * Writes bytes to a fresh file beside the given one, or in a fallback directory when that fails.
 * writeEmergencySave() settles the permission bits and the order of directories; saveIn() looks
 * for a free name in one of them and reports success only after the bytes are written, synced and
 * closed.
 */
#include "platform/pc/emergency_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/pc/host_files.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

constexpr int kMostNumbers = 1000;

// The first free name of the series in this directory, written whole; nothing is left
// of a failed try.
std::optional<fs::path> saveIn(const fs::path& directory, const std::string& name,
                               std::string_view bytes, mode_t mode) {
  for (int number = 0; number < kMostNumbers; ++number) {
    fs::path save = directory / (name + ".save" + (number ? "." + std::to_string(number) : ""));
    // O_EXCL makes a taken name fail with EEXIST, even a dangling link. Mode 0600 keeps the text
    // private until fchmod() sets the final bits, which the umask does not reduce.
    int fd = host::open(save.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return std::nullopt;
    ::fchmod(fd, mode);
    bool whole = host::writeAll(fd, bytes) && host::fsync(fd) == 0;
    // close() comes first in the test so that the descriptor is released even after a failed
    // write.
    if (host::close(fd) == 0 && whole) return save;
    host::unlink(save.c_str());
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<fs::path> writeEmergencySave(const fs::path& file, std::string_view bytes) {
  struct stat status {};
  mode_t mode = ::stat(file.c_str(), &status) == 0 ? status.st_mode & 0777 : 0600;
  std::vector<fs::path> directories = {file.parent_path()};
  if (const char* home = std::getenv("HOME"); home && *home) directories.emplace_back(home);
  std::error_code ec;
  directories.push_back(fs::temp_directory_path(ec));
  for (const auto& directory : directories)
    if (auto save = saveIn(directory, file.filename().string(), bytes, mode)) return save;
  return std::nullopt;
}

}  // namespace pc
