// The Unix conventions around the programs' own command lines: --help and --version as
// the first argument, and a leading -- that lets a file or callsign of either name through.
#pragma once
#include <cstdio>
#include <optional>
#include <string_view>

namespace pc {

// How a program names itself for --help and --version.
struct ProgramIdentity {
  std::string_view name;  // as it is typed: "ksedit"
  std::string_view version;
  std::string_view usage;  // the whole --help text, ending in a line end
};

struct CommandLine {
  enum class Request { Run, Help, Version };
  Request request = Request::Run;
  // The argument the program itself takes: the first one, or the one after a leading
  // "--"; empty when there is none. Later arguments are never looked at.
  std::string_view firstArgument;
};

CommandLine readCommandLine(int argc, const char* const* argv);

// Prints the usage or the version line when the command line asks for one, and gives the
// exit code the program then ends with at once: 0, or 1 when the output failed (a full
// disk). Nothing for a command line that runs the program.
// A stdio stream, not an iostream: the editor then starts without iostream's set-up.
std::optional<int> answerRequest(const CommandLine& line, const ProgramIdentity& program,
                                 std::FILE* out);

}  // namespace pc
