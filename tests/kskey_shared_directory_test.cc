// kskey in a directory that others write to: planted links and files, runs started
// together, a disk that fills during the append and a key file too big to hold.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "keytool/card.h"
#include "keytool/matrix.h"
#include "tests/kskey_texts.h"
#include "tests/requirement.h"
#include "tests/small_filesystem.h"
#include "tests/temp_dir.h"
#include "tests/tool_process.h"

namespace keytool {
namespace {

namespace fs = std::filesystem;
using pc::TempDir;

// One earlier entry of 108 bytes: a callsign of 4, a matrix of 100, and CR LF behind both. A new
// entry for AB takes 2 + 2 + 100 + 2 = 106 bytes by the same layout.
const std::string kEarlier = "W1AW\r\n" + std::string(100, 'q') + "\r\n";
constexpr uid_t kVictim = 4242, kAttacker = 4343;

// What a file is: its bytes, owner and mode, or where a link leads.
struct FileState {
  // Holds the bytes of a file or, for a link, "-> " and its target, so a link replaced by a file
  // with the target's contents still compares unequal.
  std::string what;
  uid_t owner = 0;
  mode_t mode = 0;
  bool operator==(const FileState&) const = default;
};
// Lets a failed comparison print owners and octal modes. The stream is set back to decimal because
// it goes on to print other numbers.
std::ostream& operator<<(std::ostream& out, const FileState& state) {
  return out << state.what << " (owner " << state.owner << ", mode " << std::oct << state.mode
             << std::dec << ")";
}

// A file that cannot be opened reads as empty, so callers that must tell the two apart look at
// StatesOf or a size instead.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A snapshot by file name, taken before and after a run. Comparing two of them catches changed
// bytes, owners and modes as well as entries added or removed.
std::map<std::string, FileState> StatesOf(const fs::path& directory) {
  std::map<std::string, FileState> states;
  for (const auto& entry : fs::directory_iterator(directory)) {
    // lstat describes a link itself; stat would follow it and fail on a dangling one.
    struct stat status {};
    ::lstat(entry.path().c_str(), &status);
    // The mask drops the file type and keeps the permission bits with set-id and sticky.
    FileState state{"", status.st_uid, mode_t(status.st_mode & 07777)};
    state.what = entry.is_symlink() ? "-> " + fs::read_symlink(entry.path()).string()
                                    : ReadFile(entry.path());
    states[entry.path().filename().string()] = state;
  }
  return states;
}

// The entries of a key file, callsign and matrix, each checked to be whole.
std::vector<std::pair<std::string, std::string>> EntriesOf(const std::string& key) {
  // Walks the file two lines at a time. For kEarlier the callsign ends at 4 and the matrix at 106,
  // so the next entry starts at 108. A closing 1Ah would be reported as a piece of an entry.
  std::vector<std::pair<std::string, std::string>> entries;
  std::size_t at = 0;
  while (at < key.size()) {
    const std::size_t callsignEnd = key.find("\r\n", at);
    // Without the npos test, npos + 2 would wrap round to 1 and the search would find a line end
    // near the start of the file.
    const std::size_t matrixEnd =
        callsignEnd == std::string::npos ? std::string::npos : key.find("\r\n", callsignEnd + 2);
    if (matrixEnd == std::string::npos) {
      // The failure does not end the test; the entries read so far are still returned, and the
      // break keeps the loop from running on the same spot for ever.
      ADD_FAILURE() << "a piece of an entry at byte " << at;
      break;
    }
    std::string matrix = key.substr(callsignEnd + 2, matrixEnd - callsignEnd - 2);
    EXPECT_EQ(matrix.size(), kMatrixSize) << "at byte " << at;
    for (char c : matrix)
      EXPECT_TRUE(IsMatrixChar(c)) << "at byte " << at;
    entries.emplace_back(key.substr(at, callsignEnd - at), matrix);
    at = matrixEnd + 2;
  }
  return entries;
}

// Each test gets a fresh shared directory. Start() describes a run without starting it, so a test
// can change the user, directory or gate first; Run() starts it and waits for its outcome.
class KskeySharedDirectory : public ::testing::Test {
 protected:
  TempDir dir;  // the shared directory
  TempDir io;   // standard input and output, out of the programs' sight

  // World-writable with the sticky bit, as /tmp is: anyone may add files, but only a file's owner,
  // the directory's owner or root may remove or rename them.
  KskeySharedDirectory() { ::chmod(dir.path().c_str(), 01777); }

  // Runs that overlap need different names, or they would write their output to the same file.
  // Standard input is empty, so a question that kskey asks meets the end of the input.
  ToolStart Start(std::vector<std::string> arguments, const std::string& name = "out") {
    io.write("in", "");
    ToolStart start;
    start.directory = dir.path();
    start.input = io / "in";
    start.output = io / name;
    start.arguments = std::move(arguments);
    return start;
  }
  ToolOutcome Run(const ToolStart& start) {
    const pid_t pid = StartTool(start);
    EXPECT_GT(pid, 0) << "cannot start kskey";
    return FinishTool(pid, start.output);
  }
};

TEST_F(KskeySharedDirectory, APlantedLinkIsRefusedWithW30AndWhatItLeadsToStaysAsItWas) {
  for (const char* planted : {"KSKEY.CTL", "KESTREL.KEY", "OP.MAT", "OP.LST"}) {
    for (bool dangling : {false, true}) {
      SCOPED_TRACE(std::string(planted) + (dangling ? ", dangling" : ", to a file"));
      TempDir victim;  // another place, the victim's own files
      const fs::path target = victim / "thesis.txt";
      // With a dangling link the target does not exist, so a program that created a file through
      // the link would add thesis.txt to the victim's directory, and the second snapshot would
      // show it.
      if (!dangling) victim.write("thesis.txt", "the victim's thesis");
      // The directory is shared by the eight rounds, so whatever the round before planted has to
      // go first.
      for (const auto& entry : fs::directory_iterator(dir.path()))
        fs::remove(entry.path());
      // The files a run needs are written except for the one whose place the link takes; writing
      // that one too would collide with the link.
      if (std::string(planted) != "KSKEY.CTL") dir.write("KSKEY.CTL", kOperatorOP);
      if (std::string(planted) != "KESTREL.KEY") dir.write("KESTREL.KEY", kEarlier, 0600);
      dir.link(planted, target);
      const auto before = StatesOf(dir.path());
      const auto victimBefore = StatesOf(victim.path());

      const ToolOutcome run = Run(Start({"AB"}));
      EXPECT_EQ(run.code, 30);
      const std::string warned = Warning(30, std::string("Cannot open ") + planted);
      // The operator file is read before the line about written files appears, while the other
      // three are opened after it, so the expected output differs.
      EXPECT_EQ(run.output, std::string(planted) == "KSKEY.CTL" ? kBanner + warned
                                                                : kBanner + kWritten + warned);
      // Equality also means that no hand-out file is left behind: when OP.LST is the planted link,
      // OP.MAT must not remain either.
      EXPECT_EQ(StatesOf(dir.path()), before);
      EXPECT_EQ(StatesOf(victim.path()), victimBefore);
    }
  }
}

// Starts 160 runs held at a gate: 100 with a user of their own and 60 in pairs that share one. The
// key file must then hold 100 + 30 = 130 entries, whatever order the runs came in.
TEST_F(KskeySharedDirectory, RunsStartedTogetherEachAddOneWholeEntryAndOnlyOneOfTheSameUser) {
  constexpr int kPairs = 50, kSamePairs = 30;
  dir.write("KSKEY.CTL", kOperatorOP);
  int gate[2];
  // Close-on-exec keeps the started programs from inheriting the write end through exec; a copy
  // left open there would keep the pipe from ever reaching its end.
  ASSERT_EQ(::pipe2(gate, O_CLOEXEC), 0);
  struct Started {
    std::string user;
    ToolStart start;
    pid_t pid;
  };
  std::vector<Started> runs;
  auto start = [&](const std::string& user) {
    // The number of runs so far gives out0, out1 and so on, so no two runs share an output file.
    ToolStart s = Start({user}, "out" + std::to_string(runs.size()));
    s.gate[0] = gate[0];
    s.gate[1] = gate[1];
    runs.push_back({user, s, StartTool(s)});
    EXPECT_GT(runs.back().pid, 0);
  };
  for (int i = 0; i < kPairs; ++i) {
    start("A" + std::to_string(i));
    start("B" + std::to_string(i));
  }
  for (int i = 0; i < kSamePairs; ++i) {
    // The longest of these is SAME29, exactly six characters. Since callsigns are matched by their
    // first six, longer names could be taken for one another.
    start("SAME" + std::to_string(i));
    start("SAME" + std::to_string(i));
  }
  ::close(gate[1]);  // all of them go at once
  ::close(gate[0]);

  std::map<std::string, std::vector<ToolOutcome>> outcomes;
  for (const Started& run : runs)
    outcomes[run.user].push_back(FinishTool(run.pid, run.start.output));
  for (const auto& [user, results] : outcomes) {
    SCOPED_TRACE(user);
    if (results.size() == 1) {
      EXPECT_EQ(results[0].code, 0) << results[0].output;
      continue;
    }
    // Either run of a pair may win, so the outcomes are counted and not compared in order. Any
    // other result, such as a warning 30, leaves one of the counts short.
    int issued = 0, known = 0;
    for (const ToolOutcome& result : results) {
      if (result.code == 0) ++issued;
      if (result.code == 20 &&
          result.output == kBanner + Warning(20, user + " Already exist in KESTREL.KEY"))
        ++known;
    }
    EXPECT_EQ(issued, 1);
    EXPECT_EQ(known, 1);
  }

  // A multiset, so that a user entered twice shows as a count of 2; a set would hide it. The
  // matrices are only looked up, so a set does for them.
  std::multiset<std::string> users;
  std::set<std::string> matrices;
  for (const auto& [user, matrix] : EntriesOf(dir.read("KESTREL.KEY"))) {
    users.insert(user);
    matrices.insert(matrix);
  }
  // The total of 130 and the count of one for each of the 130 users together rule out both missing
  // and extra entries.
  EXPECT_EQ(users.size(), std::size_t(2 * kPairs + kSamePairs));
  for (const auto& [user, results] : outcomes)
    EXPECT_EQ(users.count(user), 1u) << user;
  // The hand-out files are the last run's, and their matrix is one that run added.
  const std::string mat = dir.read("OP.MAT");
  // Stops here on a wrong size, because the copy below reads kMatrixSize characters without
  // checking.
  ASSERT_EQ(mat.size(), kMatrixSize + 2);
  EXPECT_TRUE(matrices.contains(mat.substr(0, kMatrixSize)));
  Matrix matrix;
  std::copy_n(mat.begin(), kMatrixSize, matrix.begin());
  // The card is made again from the matrix in OP.MAT, so the test fails if the two hand-out files
  // come from different runs.
  EXPECT_EQ(dir.read("OP.LST"), CardBytes("OP", matrix));
}

TEST_F(KskeySharedDirectory, AKeyFileOfMoreThanAGigabyteIsReadInPieces) {
  // A sparse file: an entry, a gigabyte of holes, and an entry at the very end.
  constexpr std::uintmax_t kHoles = std::uintmax_t(1) << 30;
  // The leading CR LF ends the long line of zero bytes; without it K1XYZ would not stand at the
  // start of a line and could not be found.
  const std::string last = "\r\nK1XYZ\r\n" + std::string(100, 'r') + "\r\n";
  dir.write("KSKEY.CTL", kOperatorOP);
  dir.write("KESTREL.KEY", kEarlier, 0600);
  // Growing the file this way fills it with zero bytes that need not take up disk space. The
  // stream below opens it with in, which keeps the contents that a plain output stream would cut
  // off.
  fs::resize_file(dir / "KESTREL.KEY", kEarlier.size() + kHoles);
  { std::ofstream(dir / "KESTREL.KEY", std::ios::binary | std::ios::in | std::ios::ate) << last; }
  const std::uintmax_t size = fs::file_size(dir / "KESTREL.KEY");
  ASSERT_GT(size, kHoles);

  const ToolOutcome known = Run(Start({"K1XYZ"}));
  EXPECT_EQ(known.code, 20) << "the whole file is read: " << known.output;
  // Far less than the file: the pieces, not the whole, are held.
  EXPECT_LT(known.maxResidentKiB, 256 * 1024);

  const ToolOutcome issued = Run(Start({"AB"}));
  EXPECT_EQ(issued.code, 0) << issued.output;
  EXPECT_LT(issued.maxResidentKiB, 256 * 1024);
  // The 106 bytes of the entry for AB, added behind a last line that is already complete.
  EXPECT_EQ(fs::file_size(dir / "KESTREL.KEY"), size + 106);
}

// Tests that need a second user id or a mount: CI runs them as root, so there they fail
// rather than skip.
class KskeyAsRoot : public KskeySharedDirectory {
 protected:
  void SetUp() override { KESTREL_REQUIRE(::geteuid() == 0, "needs root, which CI has"); }
};

TEST_F(KskeyAsRoot, AHandOutFileOthersOwnOrMayReadOrWriteIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    const char* planted;
    uid_t owner;
    mode_t mode;
    uid_t runAs;  // 0: root
    bool refused;
  };
  // A planted file passes when the runner owns it and neither group nor others have any access.
  // Mode 0600 alone is not enough: root is refused another user's private file, and the owner is
  // refused his own at 0644 or 0620.
  for (const Case& c : {
           Case{"another user's file anyone may write", "OP.MAT", kAttacker, 0666, kVictim, true},
           Case{"another user's card anyone may write", "OP.LST", kAttacker, 0666, kVictim, true},
           Case{"another user's file, for root", "OP.MAT", kAttacker, 0666, 0, true},
           Case{"another user's private file, for root", "OP.LST", kAttacker, 0600, 0, true},
           Case{"an own file others may read", "OP.MAT", kVictim, 0644, kVictim, true},
           Case{"an own file the group may write", "OP.LST", kVictim, 0620, kVictim, true},
           Case{"an own private file", "OP.MAT", kVictim, 0600, kVictim, false},
       }) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(dir.path()))
      fs::remove(entry.path());
    const uid_t runner = c.runAs;
    // Both files belong to the user who runs kskey, so the planted file is the one thing left that
    // can cause a refusal.
    for (auto [name, content, mode] :
         {std::tuple{"KSKEY.CTL", kOperatorOP, 0644}, std::tuple{"KESTREL.KEY", kEarlier, 0600}}) {
      dir.write(name, content, mode);
      ASSERT_EQ(::chown((dir / name).c_str(), runner, runner), 0);
    }
    dir.write(c.planted, "planted", c.mode);
    ASSERT_EQ(::chown((dir / c.planted).c_str(), c.owner, c.owner), 0);
    const auto before = StatesOf(dir.path());

    ToolStart start = Start({"AB"});
    if (runner != 0) start.user = runner;
    const ToolOutcome run = Run(start);
    if (c.refused) {
      EXPECT_EQ(run.code, 30);
      EXPECT_EQ(run.output,
                kBanner + kWritten + Warning(30, std::string("Cannot open ") + c.planted));
      EXPECT_EQ(StatesOf(dir.path()), before);
    } else {
      EXPECT_EQ(run.code, 0) << run.output;
      const std::string mat = dir.read("OP.MAT");
      // OP.MAT ends in CR LF itself, so it is also the tail of the new entry. This shows too that
      // nothing of the planted text is left in it.
      EXPECT_EQ(dir.read("KESTREL.KEY"), kEarlier + "AB\r\n" + mat);
      EXPECT_EQ(pc::modeOf(dir / "OP.MAT"), 0600u);
    }
  }
}

// Unlike a hand-out file, the key file may belong to someone else and be open to all. A run that
// replaced it by a new file, not appending in place, would change the owner to kVictim.
TEST_F(KskeyAsRoot, AKeyFileSharedOnPurposeKeepsItsOwnerAndMode) {
  dir.write("KSKEY.CTL", kOperatorOP);
  dir.write("KESTREL.KEY", kEarlier, 0666);
  ASSERT_EQ(::chown((dir / "KESTREL.KEY").c_str(), kAttacker, kAttacker), 0);
  ToolStart start = Start({"AB"});
  start.user = kVictim;
  ASSERT_EQ(::chown((dir / "KSKEY.CTL").c_str(), kVictim, kVictim), 0);
  const ToolOutcome run = Run(start);
  EXPECT_EQ(run.code, 0) << run.output;
  struct stat status {};
  ASSERT_EQ(::stat((dir / "KESTREL.KEY").c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, kAttacker);
  EXPECT_EQ(status.st_mode & 07777, 0666u);
  EXPECT_EQ(dir.read("KESTREL.KEY").size(), kEarlier.size() + 106);
  EXPECT_EQ(pc::modeOf(dir / "OP.MAT"), 0600u);
}

TEST_F(KskeyAsRoot, AFullDiskDuringTheAppendLeavesTheKeyFileExactlyAsItWas) {
  struct Case {
    const char* what;
    std::string ending;  // the key file's last bytes
  };
  for (const Case& c : {Case{"a closing 1Ah", "\x1A"}, Case{"no 1Ah", ""}}) {
    SCOPED_TRACE(c.what);
    TempDir outer;
    const fs::path disk = outer.makeDirectory("disk");
    pc::SmallFilesystem small(disk, "64k");
    KESTREL_REQUIRE_MOUNTED(small);
    std::ofstream(disk / "KSKEY.CTL", std::ios::binary) << kOperatorOP;
    // Two whole pages, so any byte more needs a page that the disk does not have:
    // entries, and one whose long callsign fills the rest.
    constexpr std::size_t kPages = 8192;
    std::string key;
    // The room kept back leaves space for one more entry. The loop stops at 74 entries, 7992
    // bytes.
    while (key.size() + kEarlier.size() + 110 <= kPages)
      key += kEarlier;
    // The 104 bytes are the matrix and two line ends. That leaves 8192 - 7992 - 104 = 96
    // characters of callsign, or 95 when a closing 1Ah takes one.
    const std::size_t callsign = kPages - key.size() - 104 - c.ending.size();
    key += std::string(callsign, 'K') + "\r\n" + std::string(100, 'q') + "\r\n" + c.ending;
    {
      // The key file is written and closed first, so the filler gets only what is left.
      std::ofstream(disk / "KESTREL.KEY", std::ios::binary) << key;
      std::ofstream filler(disk / "filler", std::ios::binary);
      const std::string page(4096, 'f');
      // Flushing after every page makes a full disk show at once; otherwise the stream could hold
      // the bytes and report success.
      while (filler.write(page.data(), page.size()) && filler.flush()) {
      }
    }
    ASSERT_EQ(fs::file_size(disk / "KESTREL.KEY"), kPages);
    const auto before = StatesOf(disk);

    ToolStart start = Start({"AB"});
    start.directory = disk;
    const ToolOutcome full = Run(start);
    EXPECT_EQ(full.code, 30);
    EXPECT_EQ(full.output, kBanner + kWritten + Warning(30, "Cannot write KESTREL.KEY"));
    EXPECT_EQ(StatesOf(disk), before) << "the key file byte for byte, and nothing else left";

    // With the space given back, the same start must succeed, so the failed run has left nothing
    // that blocks a later one.
    fs::remove(disk / "filler");
    const ToolOutcome room = Run(start);
    EXPECT_EQ(room.code, 0) << room.output;
    // The new entry begins where the closing 1Ah stood, at byte 8191, and no 1Ah is written after
    // it; without one it begins at 8192.
    EXPECT_EQ(ReadFile(disk / "KESTREL.KEY"),
              key.substr(0, kPages - c.ending.size()) + "AB\r\n" + ReadFile(disk / "OP.MAT"));
  }
}

}  // namespace
}  // namespace keytool
