/*
 * Reads the editor's options from left to right until an argument is none of them, then hands that
 * argument and what follows to the platform's common reader, so options count only in front of the
 * file's name.
 */
#include "editor/editor_command_line.h"

namespace editor {

EditorCommandLine ReadEditorCommandLine(int argc, const char* const* argv) {
  EditorCommandLine result;
  for (int i = 1; i < argc && argv[i]; ++i) {
    std::string_view argument = argv[i];
    if (argument == "--dos" || argument == "--unix") {
      auto lineEnds = argument == "--dos" ? pc::LineEnds::Dos : pc::LineEnds::Unix;
      // Giving the same option twice is no error. Two different ones set the error, but reading
      // goes on and the later one is kept.
      if (result.saveAs && *result.saveAs != lineEnds)
        result.error = "--dos and --unix exclude each other";
      result.saveAs = lineEnds;
      continue;
    }
    if (argument == "-e") {
      if (i + 1 >= argc || !argv[i + 1]) {
        result.error = "-e needs a file of compiler messages, or - for standard input";
        return result;
      }
      result.errorLog = argv[++i];
      continue;
    }
    // The rest is what every program reads: --help, --version, -- and the first argument.
    result.line = pc::readCommandLine(argc - i + 1, argv + i - 1);
    return result;
  }
  return result;
}

}  // namespace editor
