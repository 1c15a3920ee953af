// The programs' command lines: --help and --version only as the first argument, a
// leading -- that hands the next argument on as it is, and what the answers print.
#include "platform/pc/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace pc {
namespace {

using Request = CommandLine::Request;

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
  EXPECT_EQ(readCommandLine(0, only).firstArgument, "");
}

constexpr ProgramIdentity kProgram{"ksx", "1.2b", "Usage: ksx [FILE]\nMore: man ksx\n"};

TEST(AnswerRequest, HelpPrintsTheUsageAndVersionTheNameAndVersionThenEndWithZero) {
  std::ostringstream help, version, run;
  EXPECT_EQ(answerRequest(read({"--help"}), kProgram, help), 0);
  EXPECT_EQ(help.str(), "Usage: ksx [FILE]\nMore: man ksx\n");
  EXPECT_EQ(answerRequest(read({"--version"}), kProgram, version), 0);
  EXPECT_EQ(version.str(), "ksx 1.2b\n");
  EXPECT_EQ(answerRequest(read({"--", "--help"}), kProgram, run), std::nullopt)
      << "the program runs";
  EXPECT_EQ(run.str(), "");
}

TEST(AnswerRequest, AnOutputThatFailsEndsWithOne) {
  std::ostringstream broken;
  broken.setstate(std::ios::badbit);
  EXPECT_EQ(answerRequest(read({"--version"}), kProgram, broken), 1);
}

}  // namespace
}  // namespace pc
