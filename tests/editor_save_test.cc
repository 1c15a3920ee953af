// Saving never loses a version: every step of a save failing in turn, hard links and
// owners kept, links to other filesystems, and the full disk over several runs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "editor/host_argument.h"
#include "platform/pc/host_files.h"
#include "tests/editor_session.h"
#include "tests/small_filesystem.h"

namespace editor {
namespace {

namespace fs = std::filesystem;
using State = EditorSession::State;
using pc::host::Call;

// Runs whole editor sessions on host files and compares what a save leaves on disk with the text
// from before it. The fault test is driven by a table: prepare lays out the file, a host call is
// made to fail during the save, and the same session then saves again to show that its text
// survived. Faults are set once the file is loaded, so that loading uses up none of the count, and
// cleared before the results are read. Other tests look at owners, link counts, backups, a text at
// its size limit and a nearly full disk.
constexpr char kOld[] = "old text\r\n";
// The x is the typed key; the closing 0x1A is the DOS end-of-file mark that the save adds. The old
// file is thus 10 bytes long and the new one 12.
constexpr char kNew[] = "xold text\r\n\x1A";
constexpr char kOlder[] = "older";
constexpr uid_t kOtherId = 4242;

// How the file to save stands on disk, which decides how it is saved.
enum class Setup {
  Replaced,   // an ordinary file with an old backup: replaced, the backup a link
  InPlace,    // a second hard link: rewritten in place from a backup copy
  NoBackup,   // a file named .BAK: replaced, no backup
  OtherOwner  // owned by another user: replaced as that user's, or rewritten in place
};

// A backup has the file's name with the extension .bak, so for notes.bak it would be the file
// itself and none can be made.
const char* fileOf(Setup setup) {
  return setup == Setup::NoBackup ? "notes.bak" : "notes.txt";
}

void prepare(const pc::TempDir& dir, Setup setup) {
  dir.write(fileOf(setup), kOld, 0640);
  if (setup == Setup::Replaced) dir.write("notes.bak", kOlder);
  if (setup == Setup::InPlace) fs::create_hard_link(dir / "notes.txt", dir / "other.txt");
  if (setup == Setup::OtherOwner) {
    ASSERT_EQ(::chown((dir / "notes.txt").c_str(), kOtherId, kOtherId), 0);
  }
}

bool temporaryLeft(const pc::TempDir& dir) {
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (entry.path().filename().string().find(".ksedit-") != std::string::npos) return true;
  return false;
}

// Text and duration must both match: the bottom row, without its trailing blanks, held exactly
// this message during a pause of 1000 ms.
bool shown(EditorSession& s, const std::string& message) {
  auto messages = bottomRowMessages(s);
  return std::find(messages.begin(), messages.end(), std::make_pair(message, 1000u)) !=
         messages.end();
}

// One row of the table: the count-th call of this kind fails with this errno. In an in-place save,
// write 1 goes to the backup copy and write 2 to the file itself, so the same fault ends in
// kCreate or in kWrite.
struct FaultCase {
  Setup setup;
  Call call;
  int count;
  int error;
  bool shortWrite;
  const char* message;  // the save's own message; "" when the save succeeds
};

constexpr char kCreate[] = "Unable to create output file ";
constexpr char kWrite[] = "Error while writing output to ";
constexpr char kClose[] = "Unable to close output file ";
constexpr char kBackupNotMade[] = "Backup not made: C:\\NOTES.BAK";

// The error number matters as well as the call: a link refused with EXDEV leads to a copied backup
// and a finished save, while EIO for the same link ends the save with kCreate.
const FaultCase kFaultCases[] = {
    {Setup::Replaced, Call::Create, 1, ENOSPC, false, kCreate},
    {Setup::Replaced, Call::Unlink, 1, EACCES, false, ""},  // the old backup stays
    {Setup::Replaced, Call::Link, 1, EIO, false, kCreate},
    {Setup::Replaced, Call::Link, 1, EXDEV, false, ""},  // copied instead
    {Setup::Replaced, Call::Open, 1, EIO, false, ""},    // no open in this save
    {Setup::Replaced, Call::Write, 1, ENOSPC, false, kWrite},
    {Setup::Replaced, Call::Write, 1, ENOSPC, true, kWrite},
    {Setup::Replaced, Call::Fsync, 1, EIO, false, kWrite},
    {Setup::Replaced, Call::Close, 1, EIO, false, kClose},
    {Setup::Replaced, Call::Rename, 1, EROFS, false, kCreate},
    {Setup::Replaced, Call::Fsync, 2, EIO, false, ""},  // the directory's: the new text is in
    {Setup::InPlace, Call::Open, 1, EACCES, false, kCreate},
    {Setup::InPlace, Call::Create, 1, ENOSPC, false, kCreate},
    {Setup::InPlace, Call::Write, 1, ENOSPC, true, kCreate},
    {Setup::InPlace, Call::Close, 1, EIO, false, kCreate},
    {Setup::InPlace, Call::Open, 2, EACCES, false, kCreate},
    {Setup::InPlace, Call::Write, 2, ENOSPC, false, kWrite},
    {Setup::InPlace, Call::Write, 2, EIO, true, kWrite},
    {Setup::InPlace, Call::Fsync, 2, EIO, false, kWrite},
    {Setup::InPlace, Call::Close, 2, EIO, false, kClose},
    {Setup::NoBackup, Call::Create, 1, EROFS, false, kCreate},
    {Setup::NoBackup, Call::Write, 1, ENOSPC, true, kWrite},
    {Setup::NoBackup, Call::Close, 1, EIO, false, kClose},
    {Setup::NoBackup, Call::Rename, 1, EXDEV, false, kCreate},
    {Setup::OtherOwner, Call::Fchown, 1, EPERM, false, ""},  // rewritten in place instead
    {Setup::OtherOwner, Call::Write, 1, ENOSPC, false, kWrite},
};

TEST(SaveFaults, EveryFailingStepLeavesAWholeVersionAndTheTextForAnotherTry) {
  // Only root can give files to another user. Where CI is set, lacking root is a failure, so the
  // test cannot drop out there unnoticed; elsewhere it is skipped. Both macros return from the
  // test.
  if (::geteuid() != 0) {
    if (std::getenv("CI")) FAIL() << "files of another owner need root";
    GTEST_SKIP() << "files of another owner need root";
  }
  for (const auto& c : kFaultCases) {
    SCOPED_TRACE(testing::Message()
                 << "setup " << int(c.setup) << ", call " << int(c.call) << " #" << c.count
                 << ", errno " << c.error << (c.shortWrite ? ", short" : ""));
    EditorSession s;
    prepare(s.dir(), c.setup);
    const std::string file = fileOf(c.setup);
    const std::string dosName = "C:\\" + pc::dosUpper(file);
    ASSERT_EQ(s.start(file), State::Paused);
    pc::host::injectFault(c.call, c.count, c.error, c.shortWrite);  // counted from the save on
    State state = s.type("x^KD");
    pc::host::clearFaults();

    std::string content = s.dir().read(file);
    // Either text will do, because a step can fail before or after the new text is in place. An
    // empty, cut or mixed file equals neither.
    EXPECT_TRUE(content == kOld || content == kNew) << "the name holds " << content;
    EXPECT_FALSE(temporaryLeft(s.dir()));
    if (c.setup == Setup::InPlace) {
      // Had the save put a new file under the first name, other.txt would still hold the old text
      // while that name held the new one.
      EXPECT_EQ(s.dir().read("other.txt"), content);
    }
    if (*c.message) {
      ASSERT_EQ(state, State::Paused) << "editing goes on";
      EXPECT_TRUE(shown(s, c.message + dosName));
      EXPECT_EQ(s.trimmed(1), "xold text") << "the text in memory is unchanged";
      ASSERT_EQ(s.type("^KD"), State::Finished) << "and saves once the disk is well";
    } else {
      ASSERT_EQ(state, State::Finished);
    }
    EXPECT_EQ(s.dir().read(file), kNew);
    EXPECT_FALSE(temporaryLeft(s.dir()));
    if (c.setup == Setup::InPlace) {
      EXPECT_EQ(s.dir().read("other.txt"), kNew);
    }
    // Here the file is notes.bak itself and by now holds the new text, so the backup checks below
    // do not fit it.
    if (c.setup == Setup::NoBackup) continue;
    // True for the row whose old backup cannot be unlinked: the save goes through, the notice
    // appears and notes.bak still holds "older". In the other rows the notice must be absent and
    // the backup must hold the old text, even after a failed first try.
    bool backupKept = c.call == Call::Unlink && !*c.message;
    EXPECT_EQ(shown(s, kBackupNotMade), backupKept);
    EXPECT_EQ(s.dir().read("notes.bak"), backupKept ? kOlder : kOld);
    struct stat status {};
    ASSERT_EQ(::stat((s.dir() / file).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    if (c.setup == Setup::OtherOwner) {
      EXPECT_EQ(status.st_uid, kOtherId);
      EXPECT_EQ(status.st_gid, kOtherId);
    }
  }
}

TEST(SaveByReplacement, TheOwnerAndGroupOfAnotherUsersFileAreKept) {
  if (::geteuid() != 0) {
    if (std::getenv("CI")) FAIL() << "files of another owner need root";
    GTEST_SKIP() << "files of another owner need root";
  }
  EditorSession s;
  s.dir().write("notes.txt", kOld, 0640);
  // The group, 4243, differs from the user, 4242, so exchanging the two or using one for both
  // would show.
  ASSERT_EQ(::chown((s.dir() / "notes.txt").c_str(), kOtherId, kOtherId + 1), 0);
  ASSERT_EQ(s.start("notes.txt", "x^KD"), State::Finished);
  struct stat status {};
  ASSERT_EQ(::stat((s.dir() / "notes.txt").c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, kOtherId);
  EXPECT_EQ(status.st_gid, kOtherId + 1);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(s.dir().read("notes.txt"), kNew);
  EXPECT_EQ(s.dir().read("notes.bak"), kOld);
}

TEST(SaveByReplacement, AHardLinkedFileIsRewrittenInPlaceAndItsBackupIsACopy) {
  EditorSession s;
  s.dir().write("notes.txt", kOld);
  fs::create_hard_link(s.dir() / "notes.txt", s.dir() / "other.txt");
  ASSERT_EQ(s.start("notes.txt", "x^KD"), State::Finished);
  EXPECT_EQ(s.dir().read("other.txt"), kNew) << "both names still hold one file";
  // A count of 2 shows that notes.txt was not swapped for a new file. The backup's count of 1
  // below matters because a backup that was a link would be rewritten along with the file.
  EXPECT_EQ(fs::hard_link_count(s.dir() / "notes.txt"), 2u);
  EXPECT_EQ(s.dir().read("notes.bak"), kOld);
  EXPECT_EQ(fs::hard_link_count(s.dir() / "notes.bak"), 1u);
}

TEST(SaveByReplacement, ASymbolicLinkToAnotherFilesystemSavesWithItsBackupBesideTheTarget) {
  pc::TempDir outer;
  auto far = outer.makeDirectory("far");
  pc::SmallFilesystem other(far, "1m");
  if (!other.mounted()) {
    if (std::getenv("CI")) FAIL() << "cannot mount a filesystem here";
    GTEST_SKIP() << "cannot mount a filesystem here";
  }
  EditorSession s;
  std::ofstream(far / "real.txt", std::ios::binary) << kOld;
  s.dir().link("notes.txt", far / "real.txt");
  ASSERT_EQ(s.start("notes.txt", "x^KD"), State::Finished);
  // A rename over the link's own name would leave an ordinary file here. Neither rename nor hard
  // links can cross filesystems, so the work has to be done in the target's directory. The backup
  // still takes its name from the link: notes.bak, not real.bak.
  EXPECT_TRUE(fs::is_symlink(s.dir() / "notes.txt"));
  std::ifstream saved(far / "real.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), kNew);
  std::ifstream backup(far / "notes.bak", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(backup), {}), kOld);
}

TEST(SaveFull, AFullTextSavesWithTheCursorsLineAsShownAndStaysAsItWas) {
  constexpr std::size_t kTextLimit = 63978;
  std::string text;
  // 264 lines of 242 bytes make 63888, and 90 letters z without a line end bring the text to
  // exactly 63978. The letter changes with the line, so the second line is all b.
  while (text.size() + 242 <= kTextLimit)
    text += std::string(240, char('a' + text.size() / 242 % 26)) + "\r\n";
  text += std::string(kTextLimit - text.size(), 'z');
  EditorSession s;
  s.dir().write("full.txt", text);
  ASSERT_EQ(s.start("full.txt", "<Down>xy^KS"), State::Paused) << "no out-of-space stop";
  // The typed xy goes beyond the limit: the saved file has 63978 + 2 + 1 = 63981 bytes, with the
  // end mark as the last.
  std::string expected = text.substr(0, 242) + "xy" + text.substr(242) + "\x1A";
  EXPECT_EQ(s.dir().read("full.txt"), expected);
  EXPECT_EQ(s.dir().read("full.bak"), text);
  EXPECT_EQ(s.trimmed(2).substr(0, 4), "xybb") << "the line is still being edited";
  // The two backspaces take out xy and Del takes the first b, leaving 63977 bytes, one below the
  // limit.
  ASSERT_EQ(s.type("^H^H<Del>^KD"), State::Finished) << "room again once it shrinks";
  EXPECT_EQ(s.dir().read("full.txt"), text.substr(0, 242) + text.substr(243) + "\x1A");
}

TEST(CommandLineName, AHostNameDosCannotHoldIsEditedAndSavedUnderItsOwnName) {
  struct Case {
    const char* file;
    const char* alias;
    const char* backup;
    const char* cut;  // the file a name cut like a typed one would have hit
  };
  // Cut at the space or at the plus sign, the names would become "my" and "a". Both exist here
  // with a text of their own, so a save that went to the cut name would show in the last check.
  for (auto c : {Case{"my notes.txt", "C:MYNOTE~1.TXT", "my notes.bak", "my"},
                 Case{"a+b.txt", "C:AB~1.TXT", "a+b.bak", "a"}}) {
    SCOPED_TRACE(c.file);
    EditorSession s;
    s.dir().write(c.file, kOld);
    s.dir().write(c.cut, "another file");
    std::string name = MountForArgument(s.pc().dos, (s.dir() / c.file).string());
    ASSERT_EQ(s.start(name, "x"), State::Paused);
    EXPECT_NE(s.trimmed(0).find(c.alias), std::string::npos) << s.trimmed(0);
    EXPECT_EQ(s.trimmed(1), "xold text");
    ASSERT_EQ(s.type("^KD"), State::Finished);
    EXPECT_EQ(s.dir().read(c.file), kNew);
    EXPECT_EQ(s.dir().read(c.backup), kOld);
    EXPECT_EQ(s.dir().read(c.cut), "another file");
  }
}

// The disk fills; the user quits without saving, comes back, types and saves again, and
// then makes room. The old text is on disk at every step.
TEST(SaveFailure, AFullDiskNeverCostsTheOldTextOverSeveralRuns) {
  pc::TempDir outer;
  auto where = outer.makeDirectory("disk");
  pc::SmallFilesystem disk(where, "8k");
  if (!disk.mounted()) {
    if (std::getenv("CI")) FAIL() << "cannot mount a small filesystem here";
    GTEST_SKIP() << "cannot mount a small filesystem here";
  }
  std::string text;
  // 139 lines of 36 bytes make 5004. With the new text of 5006 bytes that is 10010, more than 8k,
  // so the save cannot finish while the old text is kept.
  while (text.size() < 5000)
    text += "a line of text that fills the disk\r\n";
  std::ofstream(where / "t.txt", std::ios::binary) << text;
  // A missing file reads as an empty string, which differs from the text and so fails the
  // comparison too.
  auto onDisk = [&](const char* name) {
    std::ifstream in(where / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  {
    EditorSession s;
    s.pc().dos.mountC(where);
    ASSERT_EQ(s.start("t.txt", "x^KD"), State::Paused);
    EXPECT_TRUE(shown(s, "Error while writing output to C:\\T.TXT"));
    EXPECT_EQ(onDisk("t.txt"), text);
    ASSERT_EQ(s.type("^KQn"), State::Finished);
    EXPECT_EQ(onDisk("t.txt"), text);
  }
  {
    EditorSession s;
    s.pc().dos.mountC(where);
    ASSERT_EQ(s.start("t.txt", "y^KD"), State::Paused);
    EXPECT_EQ(s.trimmed(1).substr(0, 6), "ya lin") << "the old text loaded, not an empty one";
    EXPECT_EQ(onDisk("t.txt"), text);
    // The failed save left the y in memory, so once the disk has grown ^KD alone is enough and
    // nothing is typed again.
    ASSERT_TRUE(disk.grow());
    ASSERT_EQ(s.type("^KD"), State::Finished);
    EXPECT_EQ(onDisk("t.txt"), "y" + text + "\x1A");
    EXPECT_EQ(onDisk("t.bak"), text);
  }
  EXPECT_TRUE(
      std::none_of(fs::directory_iterator(where), fs::directory_iterator(), [](const auto& e) {
        return e.path().filename().string().find(".ksedit-") != std::string::npos;
      }));
}

}  // namespace
}  // namespace editor
