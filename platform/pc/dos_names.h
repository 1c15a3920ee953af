// DOS names on drive C: which host entry a name stands for, found regardless of case,
// and how the host spells a file that a DOS name brings into being.
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// Letters a-z become A-Z, every other byte stays, as DOS upper-cases names.
std::string dosUpper(std::string_view text);

// Control characters and the punctuation "*+,/:;<=>?[]| that DOS refuses in a name.
bool refusedInNames(char c);

class DosNames {
 public:
  void mount(const std::filesystem::path& hostDirectory);
  const std::filesystem::path& root() const { return root_; }
  // Host spellings are remembered by their last component, so a directory given
  // with the name does not matter.
  void preferSpelling(std::string_view hostName);
  // A name of the mounted directory that DOS rules cannot hold (a blank, one of
  // "*+,:;<=>?[]|, more than one dot, longer than eight and three) gets an alias such as
  // MYNOTE~1.TXT that stands for it exactly, and the alias's .BAK the name with its
  // extension replaced by .bak. Returns the alias, or the name itself when DOS can hold it.
  std::string aliasFor(std::string_view hostName);

  // The host path of a DOS name: every component an existing entry matched regardless
  // of case (an exact match first), the last one, when missing, spelled as a new file
  // gets it. A final symbolic link is not followed. Nothing when the drive is not
  // mounted, a directory on the way is missing, or a component holds a character DOS
  // refuses in names.
  std::optional<std::filesystem::path> hostPath(std::string_view name) const;

 private:
  std::string newSpelling(std::string_view component) const;

  std::filesystem::path root_;                    // empty while nothing is mounted
  std::map<std::string, std::string> spellings_;  // upper-cased -> host spelling
  std::map<std::string, std::string> aliases_;    // alias -> host name in the root
};

}  // namespace pc
