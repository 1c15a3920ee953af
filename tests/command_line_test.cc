// The programs' command lines: --help and --version only as the first argument, a
// leading -- that hands the next argument on as it is, and what the answers print.
#include "platform/pc/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pc {
namespace {

using Request = CommandLine::Request;

// Builds the argument vector as main receives it: the program name first and a null pointer last.
// The count leaves out that null, so {"--help"} gives three entries and a count of 2. The vector
// is taken by value, so the insertions don't touch the caller's list.
CommandLine read(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "prog");
  arguments.push_back(nullptr);
  return readCommandLine(int(arguments.size() - 1), arguments.data());
}

TEST(ReadCommandLine, OptionsOnlyAsTheFirstArgumentAndDoubleDashLetsAnyNameThrough) {
  struct Case {
    std::vector<const char*> arguments;
    Request request;
    std::string firstArgument;
  };
  // Options match whole and case-sensitively, so "-h", "--HELP" and "--helpme" come through as
  // ordinary first arguments. Only one leading "--" is dropped: {"--", "--"} still yields "--".
  // For Help and Version the first argument stays empty, even when another follows.
  for (const Case& c : {
           Case{{}, Request::Run, ""},
           Case{{"notes.txt"}, Request::Run, "notes.txt"},
           Case{{"notes.txt", "--help"}, Request::Run, "notes.txt"},
           Case{{"--help"}, Request::Help, ""},
           Case{{"--help", "notes.txt"}, Request::Help, ""},
           Case{{"--version"}, Request::Version, ""},
           Case{{"--version", "--help"}, Request::Version, ""},
           Case{{"--", "--help"}, Request::Run, "--help"},
           Case{{"--", "--version", "x"}, Request::Run, "--version"},
           Case{{"--", "--"}, Request::Run, "--"},
           Case{{"--"}, Request::Run, ""},
           Case{{"--", ""}, Request::Run, ""},
           Case{{"./--help"}, Request::Run, "./--help"},
           Case{{"-h"}, Request::Run, "-h"},
           Case{{"--HELP"}, Request::Run, "--HELP"},
           Case{{"--helpme"}, Request::Run, "--helpme"},
           Case{{"-"}, Request::Run, "-"},
           Case{{"", "--help"}, Request::Run, ""},
       }) {
    // Brackets make an empty argument visible as " []", which tells {"--", ""} from {"--"} in a
    // failure.
    std::string shown;
    for (const char* a : c.arguments)
      shown += std::string(" [") + a + "]";
    SCOPED_TRACE("arguments:" + shown);
    CommandLine line = read(c.arguments);
    EXPECT_EQ(line.request, c.request);
    EXPECT_EQ(line.firstArgument, c.firstArgument);
  }
}

TEST(ReadCommandLine, NoArgumentVectorBeyondTheProgramName) {
  const char* only[] = {"prog", nullptr};
  EXPECT_EQ(readCommandLine(1, only).request, Request::Run);
  // With a count of 0 even the program name is not counted; "prog" is still in the array but must
  // not turn up as an argument.
  EXPECT_EQ(readCommandLine(0, only).firstArgument, "");
}

// The usage text brings its own line ends, while the version has none: the answer adds the space
// and the newline in "ksx 1.2b\n".
constexpr ProgramIdentity kProgram{"ksx", "1.2b", "Usage: ksx [FILE]\nMore: man ksx\n"};

// What a request prints, read back from a temporary file.
struct Printed {
  // Empty when the request was to run, which keeps "carry on" apart from an exit code of 0.
  std::optional<int> code;
  std::string text;
};
Printed answer(std::vector<const char*> arguments) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), std::fclose);
  Printed printed{answerRequest(read(arguments), kProgram, out.get()), ""};
  // Besides going back to the start, a stream that was written to needs repositioning before it
  // may be read.
  std::rewind(out.get());
  // The int holds EOF apart from every byte value; a char could confuse it with FFh.
  for (int c; (c = std::fgetc(out.get())) != EOF;)
    printed.text += char(c);
  return printed;
}

TEST(AnswerRequest, HelpPrintsTheUsageAndVersionTheNameAndVersionThenEndWithZero) {
  Printed help = answer({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.text, "Usage: ksx [FILE]\nMore: man ksx\n");
  Printed version = answer({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.text, "ksx 1.2b\n");
  Printed run = answer({"--", "--help"});
  EXPECT_EQ(run.code, std::nullopt) << "the program runs";
  EXPECT_EQ(run.text, "");
}

TEST(AnswerRequest, AnOutputThatFailsEndsWithOne) {
  char buffer[64] = {};
  // The stream is opened for reading only, so output to it fails and the answer has to be 1
  // instead of 0.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> readOnly(::fmemopen(buffer, sizeof buffer, "r"),
                                                           std::fclose);
  EXPECT_EQ(answerRequest(read({"--version"}), kProgram, readOnly.get()), 1);
}

}  // namespace
}  // namespace pc
