// Reading --help, --version and -- in front of a program's first argument.
#include "platform/pc/command_line.h"

#include <string>

namespace pc {

CommandLine readCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  // A null argv[1] counts as no argument, so the program runs with an empty firstArgument.
  if (argc < 2 || !argv[1]) return line;
  std::string_view first = argv[1];
  if (first == "--help") {
    line.request = CommandLine::Request::Help;
  } else if (first == "--version") {
    line.request = CommandLine::Request::Version;
  } else if (first == "--") {
    // After "--" the next argument is taken as it stands: "-- --help" runs the program with
    // "--help" as its argument.
    if (argc > 2 && argv[2]) line.firstArgument = argv[2];
  } else {
    line.firstArgument = first;
  }
  return line;
}

std::optional<int> answerRequest(const CommandLine& line, const ProgramIdentity& program,
                                 std::FILE* out) {
  std::string text;
  switch (line.request) {
    case CommandLine::Request::Help:
      text = program.usage;
      break;
    case CommandLine::Request::Version:
      text = std::string(program.name) + ' ' + std::string(program.version) + '\n';
      break;
    case CommandLine::Request::Run:
      return std::nullopt;
  }
  bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // fwrite may only have filled the stream's buffer, so a full disk can first show in fflush; both
  // must succeed for exit code 0.
  return written && std::fflush(out) == 0 ? 0 : 1;
}

}  // namespace pc
