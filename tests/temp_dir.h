// A directory of a test's own, with helpers to put files in it; it goes away with
// everything in it, read-only parts included.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pc {

// Creates a uniquely named directory when constructed and deletes it with its contents when
// destroyed. The helpers resolve names against path_, and those that create something return its
// full path for the test to use.
class TempDir {
 public:
  explicit TempDir(const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
    std::string pattern = (base / "kestrel-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real name.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp in " + base.string());
    path_ = pattern;
  }
  ~TempDir() {
    namespace fs = std::filesystem;
    // Errors are collected here and ignored, as a destructor must not throw.
    std::error_code ec;
    // The top comes first, as it must be readable to be listed. The loop opens each directory
    // before descending into it, and skips links, whose targets may lie outside.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->is_directory(ec) && !it->is_symlink(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  // A copy would delete the same directory twice.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  std::filesystem::path write(std::string_view name, std::string_view content,
                              mode_t mode = 0644) const {
    auto file = path_ / name;
    // The stream closes at the end of this statement; the mode follows, so even a read-only file
    // gets its content.
    std::ofstream(file, std::ios::binary) << content;
    ::chmod(file.c_str(), mode);
    return file;
  }
  std::filesystem::path makeDirectory(std::string_view name, mode_t mode = 0755) const {
    auto directory = path_ / name;
    std::filesystem::create_directories(directory);
    ::chmod(directory.c_str(), mode);
    return directory;
  }
  std::filesystem::path link(std::string_view name, const std::filesystem::path& target) const {
    auto link = path_ / name;
    std::filesystem::create_symlink(target, link);
    return link;
  }
  std::string read(std::string_view name) const {
    std::ostringstream content;
    content << std::ifstream(path_ / name, std::ios::binary).rdbuf();
    return content.str();
  }

 private:
  std::filesystem::path path_;
};

// The permission bits of a host file, following links.
inline unsigned modeOf(const std::filesystem::path& file) {
  // A failed stat gives ~0u, which no masked mode can equal.
  struct stat status {};
  return ::stat(file.c_str(), &status) == 0 ? status.st_mode & 07777 : ~0u;
}

}  // namespace pc
