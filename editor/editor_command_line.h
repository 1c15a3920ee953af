// The editor's own command line: options in front of the file's name, then the name.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc/command_line.h"
#include "platform/pc/text_convention.h"

namespace editor {

struct EditorCommandLine {
  pc::CommandLine line;                      // --help, --version, and the file's name
  std::optional<pc::LineEnds> saveAs;        // --dos or --unix
  std::optional<std::string_view> errorLog;  // -e LOG: compiler messages; "-" standard input
  std::string error;                         // what is wrong with the command line, if anything
};

// ksedit [--dos | --unix] [-e LOG] [--] [FILE]; --help or --version in place of the options. An
// argument that is no option is the file, and what follows it is not looked at.
EditorCommandLine ReadEditorCommandLine(int argc, const char* const* argv);

}  // namespace editor
