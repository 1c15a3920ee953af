// The tools writing their standard output into a full device: kscolor fails, kskey
// keeps the exit code its files earned; both say why on standard error.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/kskey_texts.h"
#include "tests/requirement.h"
#include "tests/temp_dir.h"
#include "tests/tool_process.h"

namespace keytool {
namespace {

namespace fs = std::filesystem;

class FullStandardOutput : public ::testing::Test {
 protected:
  pc::TempDir io;    // standard input, standard error and the full device
  pc::TempDir work;  // the tools' current directory

  void SetUp() override {
    // A node of the full device in the test's own directory, never /dev itself.
    KESTREL_REQUIRE(::mknod((io / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0,
                    "cannot make a device node here, which CI can");
    io.write("in", "");
    work.write("KSKEY.CTL", kOperatorOP);
  }

  ToolOutcome Run(const char* program, std::vector<std::string> arguments = {}) {
    ToolStart start;
    start.program = program;
    start.directory = work.path();
    start.input = io / "in";
    start.output = io / "full";
    start.errors = io / "errors";
    start.arguments = std::move(arguments);
    const pid_t pid = StartTool(start);
    EXPECT_GT(pid, 0);
    return FinishTool(pid, io / "errors");
  }
};

TEST_F(FullStandardOutput, KscolorFailsAndKskeyKeepsTheExitCodeOfItsFiles) {
  const std::string why =
      std::string(": cannot write to standard output: ") + std::strerror(ENOSPC) + "\n";
  struct Case {
    const char* program;
    std::vector<std::string> arguments;
    int code;
  };
  for (const Case& c :
       {Case{"kscolor", {}, 1}, Case{"kskey", {"AB"}, 0}, Case{"kskey", {"ab"}, 20}}) {
    SCOPED_TRACE(std::string(c.program) + " " + (c.arguments.empty() ? "" : c.arguments[0]));
    const ToolOutcome run = Run(c.program, c.arguments);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.output, c.program + why);
  }
  EXPECT_EQ(fs::file_size(work / "KESTREL.KEY"), 106u) << "the matrix was issued";
  EXPECT_EQ(fs::file_size(work / "OP.MAT"), 102u);
  EXPECT_TRUE(fs::exists(work / "OP.LST"));
}

}  // namespace
}  // namespace keytool
