// Maps DOS names onto the mounted host directory, one component at a time.
#include "platform/pc/dos_names.h"

#include <algorithm>
#include <vector>

namespace pc {
namespace {

namespace fs = std::filesystem;

// Works on ASCII letters only and ignores the locale, so two names are compared the same way on
// every host.
char upperByte(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}
char lowerByte(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// "/" is refused too, so a host subdirectory cannot be reached by it.
bool validComponent(std::string_view component) {
  return std::none_of(component.begin(), component.end(), refusedInNames);
}

// A name DOS holds as it is: eight characters at most, a dot and three at most, none
// it refuses and no blank.
bool holdsAsIs(std::string_view name) {
  if (!validComponent(name) || name.find(' ') != std::string_view::npos) return false;
  auto dot = name.find('.');
  std::string_view stem = name.substr(0, dot);
  // A name without a dot has npos here: the stem is then the whole name and the extension is
  // empty.
  std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  // The empty-stem test turns away names such as ".profile", and the search for a second dot turns
  // away "a.b.c".
  return !stem.empty() && stem.size() <= 8 && extension.size() <= 3 &&
         extension.find('.') == std::string_view::npos;
}

// The characters of a name part that an alias keeps: those DOS holds, upper-cased.
std::string aliasPart(std::string_view part, std::size_t most) {
  std::string kept;
  for (char c : part) {
    if (kept.size() == most) break;
    if (c != ' ' && c != '.' && validComponent(std::string_view(&c, 1))) kept += upperByte(c);
  }
  return kept;
}

bool isDirectory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// The entry of a host directory that a DOS name component stands for.
std::optional<std::string> findEntry(const fs::path& directory, std::string_view component) {
  std::error_code ec;
  // symlink_status() does not follow a link, so a dangling link counts as an entry too. An exact
  // spelling wins here before the directory is scanned.
  if (fs::exists(fs::symlink_status(directory / component, ec))) return std::string(component);
  const std::string wanted = dosUpper(component);
  std::optional<std::string> found;  // the smallest of several, so the choice is stable
  for (const auto& entry : fs::directory_iterator(directory, ec)) {
    std::string name = entry.path().filename().string();
    if (dosUpper(name) == wanted && (!found || name < *found)) found = std::move(name);
  }
  return found;
}

}  // namespace

bool refusedInNames(char c) {
  constexpr std::string_view kRefused = "\"*+,/:;<=>?[]|";
  // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
  // refused as control characters.
  return static_cast<unsigned char>(c) < 0x20 || kRefused.find(c) != std::string_view::npos;
}

std::string dosUpper(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), upperByte);
  return upper;
}

void DosNames::mount(const fs::path& hostDirectory) {
  root_ = fs::absolute(hostDirectory).lexically_normal();
  // "/work/disk/" keeps its trailing slash when normalised, which leaves an empty filename;
  // parent_path() drops the slash. "/" has no relative path and stays as it is.
  if (!root_.has_filename() && root_.has_relative_path()) root_ = root_.parent_path();
}

void DosNames::preferSpelling(std::string_view hostName) {
  auto slash = hostName.find_last_of("/\\");
  if (slash != std::string_view::npos) hostName.remove_prefix(slash + 1);
  if (!hostName.empty()) spellings_[dosUpper(hostName)] = std::string(hostName);
}

// For "my notes.text" the blank rules the name out, the stem gives MYNOTE and the extension TEX,
// so the first try is MYNOTE~1.TEX, with MYNOTE~1.BAK standing for "my notes.bak". The number
// rises until both names can be had.
std::string DosNames::aliasFor(std::string_view hostName) {
  if (holdsAsIs(hostName)) return std::string(hostName);
  auto dot = hostName.rfind('.');
  if (dot == 0) dot = std::string_view::npos;  // a leading dot starts no extension
  std::string_view stem = hostName.substr(0, dot);
  std::string extension =
      dot == std::string_view::npos ? "" : aliasPart(hostName.substr(dot + 1), 3);
  std::string base = aliasPart(stem, 6);
  if (base.empty()) base = "_";
  for (int number = 1;; ++number) {
    std::string tail = "~" + std::to_string(number);
    // The base gives way as the number grows, keeping the stem within eight characters: MYNOTE~9
    // is followed by MYNOT~10.
    std::string alias = base.substr(0, 8 - tail.size()) + tail;
    std::string backup = alias + ".BAK";
    if (!extension.empty()) alias += "." + extension;
    if (auto taken = aliases_.find(alias); taken != aliases_.end()) {
      // Asking again for the same host name returns the alias it already has.
      if (taken->second == hostName) return alias;
      continue;
    }
    // A number is also passed over when a real entry in the root has that name, which the alias
    // would hide, or when its backup alias is taken. So after "a b.txt" gets AB~1.TXT, "a b.doc"
    // gets AB~2.DOC and the two backups stay apart.
    if (findEntry(root_, alias) || (aliases_.contains(backup))) continue;
    aliases_[alias] = std::string(hostName);
    // For a host name that itself ends in .BAK, alias and backup are the same key; writing it
    // again would replace the exact name just stored.
    if (alias != backup) aliases_[backup] = std::string(stem) + ".bak";
    return alias;
  }
}

std::string DosNames::newSpelling(std::string_view component) const {
  if (auto it = spellings_.find(dosUpper(component)); it != spellings_.end()) return it->second;
  std::string lower(component);
  std::transform(lower.begin(), lower.end(), lower.begin(), lowerByte);
  return lower;
}

// Walks the name from the root, host being the path reached so far. With a host directory "Sub",
// "C:\SUB\NEW.TXT" becomes Sub/new.txt below the root when no such file exists and no spelling is
// preferred.
std::optional<fs::path> DosNames::hostPath(std::string_view name) const {
  if (root_.empty()) return std::nullopt;
  if (name.size() >= 2 && name[1] == ':') {
    if (upperByte(name[0]) != 'C') return std::nullopt;
    // What follows the drive is always taken from the root, so "C:NAME" and "C:\NAME" are the same
    // file.
    name.remove_prefix(2);
  }
  std::vector<std::string_view> components;
  for (std::size_t start = 0;;) {
    auto end = name.find('\\', start);
    components.push_back(name.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }

  fs::path host = root_;
  std::size_t depth = 0;  // components below the root, which ".." never climbs above
  for (std::size_t i = 0; i < components.size(); ++i) {
    std::string_view component = components[i];
    // Leading, doubled and trailing backslashes give empty components, which change nothing.
    if (component.empty() || component == ".") continue;
    // host must be a directory before anything is taken below it, ".." included, so "FILE.TXT\.."
    // fails.
    if (!validComponent(component) || !isDirectory(host)) return std::nullopt;
    if (component == "..") {
      if (depth > 0) {
        host = host.parent_path();
        --depth;
      }
      continue;
    }
    // Drops the dot only when it is the sole one: "NOTES." means NOTES, while "A.B." keeps its
    // last dot.
    if (component.back() == '.' && component.find('.') == component.size() - 1)
      component.remove_suffix(1);
    // Aliases exist for names in the root only. They are looked up before the directory, and the
    // host name is used whether or not the file exists yet.
    if (depth == 0) {
      if (auto alias = aliases_.find(dosUpper(component)); alias != aliases_.end()) {
        host /= alias->second;
        ++depth;
        continue;
      }
    }
    auto entry = findEntry(host, component);
    // Only the last component may be missing. A trailing backslash adds an empty one, so "NEW\"
    // fails when NEW does not exist.
    if (!entry && i + 1 != components.size()) return std::nullopt;
    host /= entry ? *entry : newSpelling(component);
    ++depth;
  }
  return host;
}

}  // namespace pc
