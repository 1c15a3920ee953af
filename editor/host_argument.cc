/*
 * Splits a host path into a directory to mount as C: and a base name to look up there, or else
 * falls back to the working directory.
 */
#include "editor/host_argument.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace editor {

std::string MountForArgument(pc::Dos& dos, std::string_view argument) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path workingDirectory = fs::current_path(error);
  if (!argument.empty()) {
    fs::path host(argument);
    fs::path directory = host.has_parent_path() ? host.parent_path() : fs::path(".");
    std::string base = host.filename().string();
    // An argument ending in a slash, such as docs/, has an empty base name, so it takes the
    // fallback and comes back as docs\.
    if (!base.empty() && fs::is_directory(directory, error)) {
      dos.mountC(directory);
      dos.preferSpelling(base);
      return dos.aliasFor(base);
    }
  }
  dos.mountC(workingDirectory);
  std::string name(argument);
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

}  // namespace editor
