// The editor's command line: the options for the text's convention, the file's name, and
// --help, --version and -- as the other programs take them.
#include "editor/editor_command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace editor {
namespace {

using Request = pc::CommandLine::Request;

// A table of argument lists goes through ReadEditorCommandLine, and the request, file name,
// convention, error text and error log are compared for each row. Reading goes from left to right
// and ends at the first argument that is no option, so notes.txt --dos leaves saveAs empty. After
// -- the next argument is a name even if it looks like an option, and an unknown one such as -x is
// taken as a name too.
TEST(EditorCommandLine, OptionsComeBeforeTheFile) {
  struct Case {
    std::vector<const char*> arguments;
    Request request;
    std::string_view file;
    std::optional<pc::LineEnds> saveAs;
    // An error does not clear the rest: --dos --unix a reports the conflict, yet still gives Unix,
    // the later option, and the file a.
    std::string error;
    // Rows that leave this out expect no log. -e takes the argument after it, even a lone -.
    std::optional<std::string_view> errorLog = std::nullopt;
  } cases[] = {
      {{}, Request::Run, "", std::nullopt, ""},
      {{"notes.txt"}, Request::Run, "notes.txt", std::nullopt, ""},
      {{"--dos", "notes.txt"}, Request::Run, "notes.txt", pc::LineEnds::Dos, ""},
      {{"--unix", "notes.txt"}, Request::Run, "notes.txt", pc::LineEnds::Unix, ""},
      {{"--unix"}, Request::Run, "", pc::LineEnds::Unix, ""},
      {{"--dos", "--dos", "a"}, Request::Run, "a", pc::LineEnds::Dos, ""},
      {{"--dos", "--unix", "a"},
       Request::Run,
       "a",
       pc::LineEnds::Unix,
       "--dos and --unix exclude each other"},
      {{"notes.txt", "--dos"}, Request::Run, "notes.txt", std::nullopt, ""},
      {{"--", "--dos"}, Request::Run, "--dos", std::nullopt, ""},
      {{"--unix", "--", "--help"}, Request::Run, "--help", pc::LineEnds::Unix, ""},
      {{"--"}, Request::Run, "", std::nullopt, ""},
      {{"-x"}, Request::Run, "-x", std::nullopt, ""},
      {{"--help"}, Request::Help, "", std::nullopt, ""},
      {{"--dos", "--version"}, Request::Version, "", pc::LineEnds::Dos, ""},
      {{"a", "--help"}, Request::Run, "a", std::nullopt, ""},
      {{"-e", "build.log", "x.c"}, Request::Run, "x.c", std::nullopt, "", "build.log"},
      {{"-e", "-", "--dos"}, Request::Run, "", pc::LineEnds::Dos, "", "-"},
      {{"-e", "log"}, Request::Run, "", std::nullopt, "", "log"},
      {{"--unix", "-e"},
       Request::Run,
       "",
       pc::LineEnds::Unix,
       "-e needs a file of compiler messages, or - for standard input"},
      {{"--", "-e"}, Request::Run, "-e", std::nullopt, ""},
      {{"x.c", "-e", "log"}, Request::Run, "x.c", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    // Element 0 is the program's name, as main gets it. No null pointer closes the list, so
    // reading must go by the count.
    std::vector<const char*> argv = {"ksedit"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    std::string shown;
    for (const char* a : c.arguments)
      shown += std::string(a) + " ";
    EditorCommandLine got = ReadEditorCommandLine(int(argv.size()), argv.data());
    EXPECT_EQ(got.line.request, c.request) << shown;
    EXPECT_EQ(got.line.firstArgument, c.file) << shown;
    EXPECT_EQ(got.saveAs, c.saveAs) << shown;
    EXPECT_EQ(got.error, c.error) << shown;
    EXPECT_EQ(got.errorLog, c.errorLog) << shown;
  }
}

}  // namespace
}  // namespace editor
