// Saving a file so that its name always holds a whole version: the new text goes to a
// temporary file beside the target and replaces it by a rename, the old version stays
// as a backup made by a hard link or a copy, and a file that cannot be replaced (more
// links, an owner the process cannot give) is rewritten in place from a copy.
#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace pc {

enum class SaveResult { Saved, CannotCreate, WriteFailed, CloseFailed };

struct SaveRequest {
  std::filesystem::path file;  // a symbolic link is followed to the file it names
  // The backup's name; it is made beside the target. None: no backup.
  std::optional<std::filesystem::path> backup;
  // The backup already holds the version before, and the file is no version to keep.
  bool keepBackup = false;
};

struct SaveOutcome {
  SaveResult result = SaveResult::Saved;
  // The old backup is a directory or cannot be removed: the save went on without one.
  bool backupNotMade = false;
  // A rewrite in place failed and the old text could not be put back: the file is no
  // version to keep, the backup holds the old one.
  bool fileDamaged = false;
};

SaveOutcome saveFile(const SaveRequest& request, std::string_view bytes);

}  // namespace pc
