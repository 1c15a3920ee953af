// The installed programs: cmake --install into a prefix of the test's own puts the three
// programs and their manual pages in place; each answers --help and --version without
// touching anything else; -- lets a file or callsign of those names through; the
// manual pages pass groff's lint and ksedit's lists every key of its installed table.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/ksedit_launch.h"
#include "tests/e2e/tmux_session.h"
#include "tests/temp_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  // Stays -1 when the fork or the wait fails or a signal ends the program; no exit status has that
  // value.
  int code = -1;
  std::string out, err;
};

// Runs a program (looked up on PATH unless it holds a slash) in a directory, standard
// input from /dev/null, its output kept apart from the test's own.
Outcome run(std::vector<std::string> words, const fs::path& cwd) {
  // The output files get a directory of their own, so that they do not show up in cwd, whose
  // entries some tests compare.
  pc::TempDir io;
  // The paths are built before the fork because the child must not allocate memory.
  const std::string out = (io / "out").string(), err = (io / "err").string(), dir = cwd.string();
  // The pointers lead into words, which this function owns by value, so they hold until the exec.
  // execvp needs the null at the end.
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  Outcome outcome;
  const pid_t pid = fork();
  if (pid == 0) {  // only calls safe between fork and exec
    int in = ::open("/dev/null", O_RDONLY);
    int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // 126 stands for a failed set-up and 127 for a failed exec, as in a shell. _exit leaves the
    // parent's buffered output and exit handlers alone, which exit would run a second time in the
    // child.
    if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 ||
        chdir(dir.c_str()) != 0)
      _exit(126);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  EXPECT_GT(pid, 0);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    outcome.code = WEXITSTATUS(status);
  outcome.out = io.read("out");
  outcome.err = io.read("err");
  return outcome;
}

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  // An unset PATH becomes an empty list, so nothing is found. Empty entries are skipped below,
  // though a shell would take them as the current directory.
  std::istringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
  return false;
}

// A set makes the comparison independent of the order in which the directory is read.
std::set<std::string> entriesOf(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

const char* const kPrograms[] = {"ksedit", "kskey", "kscolor"};

// gtest builds a new fixture for each test, so each one installs into a fresh prefix. A failed
// ASSERT in SetUp keeps the test's body from running.
class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    Outcome install =
        run({KESTREL_CMAKE, "--install", KESTREL_BUILD_DIR, "--prefix", prefix.path().string()},
            prefix.path());
    ASSERT_EQ(install.code, 0) << install.out << install.err;
  }
  std::string bin(const std::string& program) const { return (prefix / "bin" / program).string(); }
  fs::path manualPage(const std::string& program) const {
    return prefix / "share" / "man" / "man1" / (program + ".1");
  }

  pc::TempDir prefix;
  pc::TempDir work;  // the programs' current directory, which --help and --version leave empty
};

TEST_F(Installed, ProgramsLandInBinAndTheirManualPagesInShareManMan1) {
  for (const char* program : kPrograms) {
    SCOPED_TRACE(program);
    EXPECT_EQ(::access(bin(program).c_str(), X_OK), 0);
    ASSERT_TRUE(fs::is_regular_file(manualPage(program)));
    std::ifstream page(manualPage(program));
    std::string firstLine;
    std::getline(page, firstLine);
    EXPECT_TRUE(firstLine.starts_with(".TH ")) << firstLine;
  }
}

TEST_F(Installed, HelpAndVersionAnswerOnStandardOutputAndTouchNothing) {
  const std::map<std::string, std::string> versions = {
      {"ksedit", "9.9f"}, {"kskey", "2.0"}, {"kscolor", "1.0"}};
  for (const auto& [program, version] : versions) {
    SCOPED_TRACE(program);
    Outcome help = run({bin(program), "--help"}, work.path());
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: " + program)) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("man " + program), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
    // The further argument shows that --version in first place answers without looking at the
    // rest.
    Outcome shown = run({bin(program), "--version", "extra"}, work.path());
    EXPECT_EQ(shown.code, 0);
    EXPECT_EQ(shown.out, program + " " + version + "\n");
    EXPECT_EQ(shown.err, "");
  }
  EXPECT_TRUE(entriesOf(work.path()).empty()) << "no operator file asked for, no key file made";
}

TEST_F(Installed, KskeyRefusesAnOptionAsACallsignAndTakesOneAfterDoubleDash) {
  // The length is given because the bytes include zeros; without it the string would end after the
  // first three.
  work.write("KSKEY.CTL", std::string("\x02OP\0\0\0\0", 7));
  // Near misses of --help must be refused as callsigns, not taken for the option.
  for (const char* argument : {"-x", "-help", "--helpme"}) {
    SCOPED_TRACE(argument);
    Outcome refused = run({bin("kskey"), argument}, work.path());
    EXPECT_EQ(refused.code, 35);
    // The message quotes the argument in capitals, "-x" as "-X". The cast is needed because
    // toupper is undefined for negative char values.
    const std::string upper = [&] {
      std::string text = argument;
      for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
      return text;
    }();
    EXPECT_NE(refused.out.find("KSKEY: (W35)  Warning!  " + upper + " Not a callsign."),
              std::string::npos)
        << refused.out;
  }
  EXPECT_EQ(run({bin("kskey"), "--", "--help"}, work.path()).code, 35)
      << "after --, still no callsign";
  // None of the refused runs may leave a key file behind.
  EXPECT_EQ(entriesOf(work.path()), std::set<std::string>{"KSKEY.CTL"});

  Outcome issued = run({bin("kskey"), "--", "w1aw"}, work.path());
  EXPECT_EQ(issued.code, 0) << issued.out;
  // Six bytes are the callsign in capitals with its line end; the rest of the key is not compared
  // here.
  EXPECT_EQ(work.read("KESTREL.KEY").substr(0, 6), "W1AW\r\n");
}

TEST_F(Installed, KscolorIgnoresEveryOtherArgument) {
  // The list's elements are const, so each is copied before the program's path is put in front.
  // The first two cases show that --help counts for nothing behind another argument, even "--".
  for (std::vector<std::string> arguments :
       {std::vector<std::string>{"--bogus", "--help"}, std::vector<std::string>{"--", "--help"},
        std::vector<std::string>{"-h"}}) {
    arguments.insert(arguments.begin(), bin("kscolor"));
    Outcome chart = run(arguments, work.path());
    EXPECT_EQ(chart.code, 0);
    EXPECT_NE(chart.out.find("*** KESTREL Set color ***"), std::string::npos) << arguments[1];
    EXPECT_NE(chart.out.find(" 255"), std::string::npos);
  }
}

TEST_F(Installed, KseditEditsFilesNamedLikeTheOptionsAfterDoubleDashOrAsDotSlash) {
  // arguments goes on the command line, file is the name expected in the directory, and shown is
  // that name on the status line. "--help" fits the eight characters of a DOS name; "--version"
  // has nine, so its first six are kept and "~1" added.
  struct Case {
    std::string arguments, file, shown;
  };
  for (const Case& c :
       {Case{"-- --help", "--help", "C:--HELP"}, Case{"./--version", "--version", "C:--VERS~1"}}) {
    SCOPED_TRACE(c.arguments);
    TmuxSession tmux(kseditIn(work, c.arguments, bin("ksedit")));
    ASSERT_TRUE(tmux.waitFor(c.shown)) << tmux.dump();
    ASSERT_TRUE(tmux.waitFor("      Line 1")) << tmux.dump();
    tmux.sendLiteral("x");
    tmux.sendKeys({"C-k", "C-d"});
    ASSERT_TRUE(tmux.waitFor("EXIT=0")) << tmux.dump();
    EXPECT_EQ(work.read(c.file), "x") << "a new file is Unix text";
  }
}

TEST_F(Installed, ManualPagesRenderWithoutWarnings) {
  if (!onPath("groff"))
    GTEST_SKIP() << "groff is not installed (scripts/ensure-deps installs groff-base)";
  for (const char* program : kPrograms) {
    // -z suppresses the formatted page and -ww turns on every warning, so whatever reaches
    // standard error is a complaint. Both a typesetter and a terminal device are tried because
    // their fonts and line widths differ.
    for (const char* device : {"-Tps", "-Tutf8"}) {
      SCOPED_TRACE(std::string(program) + " " + device);
      Outcome lint =
          run({"groff", "-ww", "-z", "-man", device, manualPage(program).string()}, work.path());
      EXPECT_EQ(lint.code, 0);
      EXPECT_EQ(lint.err, "");
    }
  }
}

// The name the manual page gives a key of the installation area's tables.
std::string keyName(const std::string& bytes, bool secondary) {
  static const std::map<int, std::string> kScanNames = {
      {0x4B, "Left"},      {0x4D, "Right"},         {0x73, "Ctrl-Left"}, {0x74, "Ctrl-Right"},
      {0x48, "Up"},        {0x50, "Down"},          {0x49, "PgUp"},      {0x51, "PgDn"},
      {0x47, "Home"},      {0x4F, "End"},           {0x77, "Ctrl-Home"}, {0x75, "Ctrl-End"},
      {0x84, "Ctrl-PgUp"}, {0x76, "Ctrl-PgDn"},     {0x12, "Alt-E"},     {0x2D, "Alt-X"},
      {0x52, "Ins"},       {0x53, "Del"},           {0x41, "F7"},        {0x42, "F8"},
      {0x44, "F10"},       {0x0E, "Alt-Backspace"}, {0x3B, "F1"}};
  if (bytes.size() == 2 && bytes[0] == 0) {
    auto it = kScanNames.find(uint8_t(bytes[1]));
    // A code absent from the map gets a name such as "scan 30", so the failure message shows which
    // one it was.
    return it == kScanNames.end() ? "scan " + std::to_string(uint8_t(bytes[1])) : it->second;
  }
  // In the first table 0Dh and 08h are the keys Enter and Backspace; in the second they fall
  // through to the loop and become ^M and ^H.
  if (!secondary && bytes == "\x0D") return "Enter";
  if (!secondary && bytes == "\x08") return "Backspace";
  if (bytes == "\x7F") return "Ctrl-Backspace";
  std::string name;
  for (char c : bytes)
    name += uint8_t(c) < 0x20 ? std::string{'^', char(c + 0x40)} : std::string(1, c);
  return name;
}

// The keys of each slot, read from the installation area of an executable.
std::vector<std::vector<std::string>> slotKeys(const std::string& executable) {
  std::ifstream in(executable, std::ios::binary);
  std::string binary((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto at = binary.find("BINARY EDITOR INSTALLATION AREA");
  // EXPECT is used since ASSERT cannot return from a function with a result. The test has then
  // failed already, and the empty slots returned add no further failures.
  EXPECT_NE(at, std::string::npos);
  std::vector<std::vector<std::string>> slots(63);
  if (at == std::string::npos) return slots;
  // Offsets of the two tables, counted from the first byte of the marker text.
  for (auto [offset, secondary] :
       {std::pair{std::size_t(33), false}, std::pair{std::size_t(365), true}}) {
    std::size_t entry = at + offset;
    for (auto& keys : slots) {
      // An entry is a length byte and that many key bytes, with the next entry right behind it, so
      // a slot can be reached only by walking through those before it. The single byte FFh means
      // no key: 01 FF adds nothing and moves on by two.
      const std::string bytes = binary.substr(entry + 1, uint8_t(binary[entry]));
      if (bytes != "\xFF") keys.push_back(keyName(bytes, secondary));
      entry += 1 + bytes.size();
    }
  }
  return slots;
}

// The tags of the KEYS section as rendered: "Left, ^S" gives {"Left", "^S"}.
std::vector<std::set<std::string>> keyTags(const std::string& rendered) {
  std::vector<std::set<std::string>> tags;
  std::istringstream lines(rendered);
  bool inKeys = false;
  for (std::string line; std::getline(lines, line);) {
    // Section headings start in the first column, so each one switches the flag on or off.
    if (!line.empty() && line[0] != ' ') inKeys = line == "KEYS";
    // A tag is indented by exactly seven blanks; a blank at index 7 marks the deeper description
    // text. The size test comes first so that line[7] exists.
    if (!inKeys || line.size() < 8 || line.compare(0, 7, "       ") != 0 || line[7] == ' ')
      continue;
    // Two blanks separate the tag from a description on the same line. When there are none, npos
    // less 7 is still longer than the line, and substr takes all that is left.
    std::string tag = line.substr(7, line.find("  ", 7) - 7);
    std::set<std::string> names;
    for (std::size_t start = 0;;) {
      auto comma = tag.find(", ", start);
      names.insert(tag.substr(start, comma - start));
      if (comma == std::string::npos) break;
      start = comma + 2;
    }
    tags.push_back(names);
  }
  return tags;
}

TEST_F(Installed, KseditManualPageListsBothKeysOfEverySlotAndTheExitKeys) {
  if (!onPath("groff"))
    GTEST_SKIP() << "groff is not installed (scripts/ensure-deps installs groff-base)";
  // The -P options keep the terminal driver from adding colour codes, overstriking and
  // underlining, so that a heading is the plain text "KEYS" that keyTags compares.
  Outcome rendered =
      run({"groff", "-man", "-Tascii", "-P-cbou", manualPage("ksedit").string()}, work.path());
  ASSERT_EQ(rendered.code, 0) << rendered.err;
  const auto tags = keyTags(rendered.out);
  ASSERT_FALSE(tags.empty()) << rendered.out;
  auto slots = slotKeys(bin("ksedit"));
  // These keys are not in the installation tables, so they are added as slots 63 and 64 and
  // checked in the same way.
  slots.push_back({"^K^Q", "F10"});  // the front end's exit keys
  slots.push_back({"^K^S"});
  for (std::size_t slot = 0; slot < slots.size(); ++slot) {
    // A slot without keys would match any tag, since there is nothing to miss.
    if (slots[slot].empty()) continue;
    bool listed = false;
    // One tag must hold all the slot's keys: "Left" in one entry and "^S" in another would not do.
    // Further names in the tag are allowed.
    for (const auto& tag : tags) {
      bool all = true;
      for (const std::string& key : slots[slot])
        all = all && tag.contains(key);
      listed = listed || all;
    }
    std::string keys;
    for (const std::string& key : slots[slot])
      keys += " [" + key + "]";
    EXPECT_TRUE(listed) << "slot " << slot << ":" << keys
                        << " is not one entry of the KEYS section";
  }
}

}  // namespace
}  // namespace e2e
