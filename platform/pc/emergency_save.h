// The text of a program that is being ended, written to a new file that overwrites
// nothing: the file's name plus .save, .save.1, .save.2 and so on.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string_view>

namespace pc {

// Tries the file's own directory, then the home directory, then the temporary one.
// The new file gets the file's permission bits, or 0600 when there is no file yet.
// Returns where the bytes went; nothing when no directory took them.
std::optional<std::filesystem::path> writeEmergencySave(const std::filesystem::path& file,
                                                        std::string_view bytes);

}  // namespace pc
