// Compiler and linter messages of the forms FILE:LINE:COLUMN: MESSAGE and FILE:LINE:
// MESSAGE (gcc, clang, rustc's short form, go vet, shellcheck's gcc form, grep -n), read
// from a log, and the ones that name the file being edited.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

struct CompilerMessage {
  std::string file;                // as the log names it
  uint32_t line = 0;               // from 1
  std::optional<uint32_t> column;  // a display column from 1, tab stops every 8
  std::string text;                // the rest of the log's line, as it is there
  uint32_t number = 0;             // its place among the log's messages, from 1
};

// The messages of a log, in its order. Other lines (a compiler's source excerpts,
// "In function" lines, C:\x.c(12,5) forms) are no messages.
std::vector<CompilerMessage> ParseCompilerMessages(std::string_view log);

// The messages about the file at `edited`: those whose file is the same one, resolved
// from `startDirectory`; when none is, those whose file has the same base name.
std::vector<CompilerMessage> MessagesAbout(const std::vector<CompilerMessage>& messages,
                                           const std::filesystem::path& edited,
                                           const std::filesystem::path& startDirectory);

// The file of the first message that names an existing file, resolved from
// startDirectory; nothing when none does.
std::optional<std::string> FirstExistingFile(const std::vector<CompilerMessage>& messages,
                                             const std::filesystem::path& startDirectory);

}  // namespace editor
