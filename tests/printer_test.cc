// The printer: a file or device appended to, a command piped into for each job,
// the destination from the environment, and errors that never reach the program.
#include "platform/pc/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/scoped_env.h"
#include "tests/temp_dir.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

void print(Printer& printer, std::string_view text) {
  printer.write(text.data(), text.size());
}

TEST(Printer, AFileIsAppendedToAndOpenedOnlyWhenSomethingIsPrinted) {
  TempDir dir;
  Printer printer((dir / "lpt").string());
  printer.endJob();
  EXPECT_FALSE(fs::exists(dir / "lpt"));
  dir.write("lpt", "earlier\n");
  print(printer, "first ");
  print(printer, "job\r\n");
  printer.endJob();
  EXPECT_EQ(dir.read("lpt"), "earlier\nfirst job\r\n");
  print(printer, "second\f");
  printer.endJob();
  EXPECT_EQ(dir.read("lpt"), "earlier\nfirst job\r\nsecond\f");
}

TEST(Printer, EachJobRunsTheCommandOnce) {
  TempDir dir;
  Printer printer("|cat > " + (dir / "job").string() + "; echo done >> " + (dir / "runs").string());
  print(printer, "line one\r\n");
  print(printer, "line two\r\n");
  printer.endJob();
  printer.waitForCommands();
  EXPECT_EQ(dir.read("job"), "line one\r\nline two\r\n") << "all of it there once the job ends";
  print(printer, "again");
  printer.endJob();
  printer.waitForCommands();
  EXPECT_EQ(dir.read("job"), "again");
  EXPECT_EQ(dir.read("runs"), "done\ndone\n");
}

// A job the device refuses or stops reading is dropped without a word, and the next job
// is printed as if nothing had happened.
TEST(Printer, AFailedJobIsDroppedAndTheNextOneIsPrinted) {
  const std::string block(64 * 1024, 'x');  // far more than a pipe holds
  struct Case {
    const char* name;
    std::string destination;  // DIR stands for the test's directory
    std::string file;         // the device's file, when it has one to check
    std::string first;        // ... of the failed job
    bool makeDirectory;       // the device's directory appears between the jobs
  };
  for (const Case& c : {
           Case{"a command that stops reading and fails", "|head -c 10 > DIR/out; exit 3", "out",
                "xxxxxxxxxx", false},
           Case{"a command that reads nothing", "|exit 3", "", "", false},
           Case{"a command not found", "|no-such-command-here", "", "", false},
           Case{"a file in a directory not there yet", "DIR/later/lpt", "later/lpt", "", true},
       }) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string destination = c.destination;
    if (auto at = destination.find("DIR"); at != std::string::npos)
      destination.replace(at, 3, dir.path().string());
    Printer printer(destination);
    for (int i = 0; i < 16; ++i)
      print(printer, block);
    printer.endJob();
    printer.waitForCommands();
    if (!c.file.empty() && !c.makeDirectory) {
      EXPECT_EQ(dir.read(c.file), c.first);
    }
    if (c.makeDirectory) fs::create_directory(dir / "later");
    print(printer, "next job");
    printer.endJob();
    printer.waitForCommands();
    if (!c.file.empty()) {
      EXPECT_EQ(dir.read(c.file), "next job");
    }
  }
  Printer nowhere("");
  print(nowhere, block);
  nowhere.endJob();
}

TEST(Printer, ACommandRunsBesideTheProgramAndIsNotWaitedFor) {
  TempDir dir;
  // The command goes on until the test lets it, so it ends inside the directory.
  Printer printer("|cat > " + (dir / "out").string() + "; until [ -e " + (dir / "go").string() +
                  " ]; do sleep 0.01; done; touch " + (dir / "finished").string());
  print(printer, "text");
  printer.endJob();
  EXPECT_FALSE(fs::exists(dir / "finished")) << "the job ended without waiting for the command";
  print(printer, "more");  // a new job starts while the old command still runs
  printer.endJob();
  dir.write("go", "");
  printer.waitForCommands();
  EXPECT_TRUE(fs::exists(dir / "finished"));
}

TEST(Printer, APathThatIsNeitherAFileNorACharacterDeviceIsRefused) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  dir.makeDirectory("directory");
  for (const char* name : {"fifo", "directory"}) {
    SCOPED_TRACE(name);
    Printer printer((dir / name).string());
    print(printer, "text");  // would wait in open for a FIFO's reader
    printer.endJob();
  }
  struct stat status {};
  ASSERT_EQ(::lstat((dir / "fifo").c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST(Printer, ACommandsOwnOutputStaysOffTheScreen) {
  TempDir dir;
  fflush(stdout);
  const int screen = ::dup(STDOUT_FILENO), errors = ::dup(STDERR_FILENO);
  const int captured = ::open((dir / "screen").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(captured, STDOUT_FILENO);
  ::dup2(captured, STDERR_FILENO);
  {
    Printer printer("|cat; echo complaint >&2; no-such-command-here");
    print(printer, "printed");
    printer.endJob();
  }
  ::dup2(screen, STDOUT_FILENO);
  ::dup2(errors, STDERR_FILENO);
  for (int fd : {screen, errors, captured})
    ::close(fd);
  EXPECT_EQ(dir.read("screen"), "");
}

TEST(Printer, TheDestinationComesFromTheEnvironmentElseLpWhenThereIsOne) {
  TempDir withLp, withoutLp;
  withLp.write("lp", "#!/bin/sh\n", 0755);
  withoutLp.write("lp", "not a program", 0644);
  ScopedEnv printer("KESTREL_PRINTER", "|cat > /tmp/x"), path("PATH", withLp.path().c_str());
  EXPECT_EQ(Printer().destination(), "|cat > /tmp/x");
  printer.set("");
  EXPECT_EQ(Printer().destination(), "") << "set but empty: printing is off";

  printer.set(nullptr);
  EXPECT_EQ(Printer().destination(), "|lp");
  path.set((withoutLp.path().string() + ":/nonexistent").c_str());
  EXPECT_EQ(Printer().destination(), "");
  path.set(nullptr);
  EXPECT_EQ(Printer().destination(), "");
}

}  // namespace
}  // namespace pc
