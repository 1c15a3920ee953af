// DOS file services on a mounted directory: handles, reads and writes, read-only files
// and directories, symbolic links, renames, kept permissions and a full disk.
#include "platform/pc/dos.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#include "tests/scoped_env.h"
#include "tests/small_filesystem.h"
#include "tests/temp_dir.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

// Members are built in the order given and destroyed in reverse, so clock has to stand before dos,
// which is built from it, and dos is gone before dir. Each test gets a fixture of its own, so
// handles start from 5 again.
struct DosFilesTest : ::testing::Test {
  TempDir dir;
  VirtualClock clock;
  Dos dos{clock};

  void SetUp() override { dos.mountC(dir.path()); }

  // A failed create is reported but the test goes on, because a function that returns a value
  // can't use ASSERT. What comes back is then an error code, not a handle.
  uint16_t create(std::string_view name, Privacy privacy = Privacy::Shared) {
    auto reply = dos.create(name, privacy);
    EXPECT_TRUE(reply.ok()) << name << " error " << reply.value;
    return reply.value;
  }
  // The default access is refused for a read-only file, so callers that only read pass
  // OpenAccess::Read, as readAll does.
  uint16_t open(std::string_view name, OpenAccess access = OpenAccess::ReadWrite) {
    auto reply = dos.open(name, access);
    EXPECT_TRUE(reply.ok()) << name << " error " << reply.value;
    return reply.value;
  }
  // A short count is still a successful reply, so the count is compared as well. The text has to
  // stay under 65536 bytes: the size is cast to uint16_t, and 65536 would become 0, which cuts the
  // file instead of writing.
  void write(uint16_t handle, std::string_view text) {
    auto reply = dos.write(handle, text.data(), uint16_t(text.size()));
    EXPECT_TRUE(reply.ok());
    EXPECT_EQ(reply.value, text.size());
  }
  // Creates a DOS file holding the text, as a save does.
  void save(std::string_view name, std::string_view text) {
    // Creating empties a file that exists already, so the text replaces the old contents whole.
    uint16_t handle = create(name);
    write(handle, text);
    EXPECT_TRUE(dos.close(handle).ok());
  }
  std::string readAll(std::string_view name) {
    uint16_t handle = open(name, OpenAccess::Read);
    // One read of at most 1000 bytes, so a longer file would come back cut. A failed read gives an
    // empty string besides the reported failure, since reply.value is then an error code and no
    // length.
    std::string text(1000, '\0');
    auto reply = dos.read(handle, text.data(), uint16_t(text.size()));
    EXPECT_TRUE(reply.ok());
    dos.close(handle);
    text.resize(reply.ok() ? reply.value : 0);
    return text;
  }
};

// A failing reply with this error code.
::testing::AssertionResult fails(DosReply reply, uint16_t error) {
  // The value is a result on success and an error code on failure. Both parts are checked so that
  // a success whose handle or count happens to equal the code doesn't pass.
  if (!reply.ok() && reply.value == error) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << (reply.ok() ? "succeeded with " : "failed with error ")
                                       << reply.value << ", expected error " << error;
}

TEST_F(DosFilesTest, FilesGetTheLowestFreeHandleFromFive) {
  dir.write("a.txt", "a");
  EXPECT_EQ(create("C:\\NEW.TXT"), 5);
  EXPECT_EQ(open("C:\\A.TXT"), 6);
  EXPECT_TRUE(dos.close(5).ok());
  EXPECT_EQ(open("C:\\A.TXT", OpenAccess::Read), 5);
  std::vector<uint16_t> handles;
  // With 5 and 6 in use, these thirteen opens take 7 to 19, which makes fifteen open files. The
  // next open or create has no handle left.
  for (uint16_t expected = 7; expected < 20; ++expected)
    EXPECT_EQ(open("C:\\A.TXT"), expected);
  EXPECT_TRUE(fails(dos.open("C:\\A.TXT", OpenAccess::Read), kTooManyOpenFiles));
  EXPECT_TRUE(fails(dos.create("C:\\OTHER.TXT"), kTooManyOpenFiles));
  EXPECT_FALSE(fs::exists(dir / "other.txt")) << "nothing is created without a handle for it";
  // A handle freed in the middle is given out again although 13 to 19 are still in use, so handles
  // can't come from a counter that only goes up.
  EXPECT_TRUE(dos.close(12).ok());
  EXPECT_EQ(open("C:\\A.TXT"), 12);
}

TEST_F(DosFilesTest, ClosedAndUnknownHandlesAreRefused) {
  uint16_t handle = create("C:\\X.TXT");
  ASSERT_TRUE(dos.close(handle).ok());
  char byte = 'x';
  uint32_t position = 0;
  EXPECT_TRUE(fails(dos.close(handle), kInvalidHandle));
  EXPECT_TRUE(fails(dos.read(handle, &byte, 1), kInvalidHandle));
  EXPECT_TRUE(fails(dos.write(handle, &byte, 1), kInvalidHandle));
  EXPECT_TRUE(fails(dos.seek(handle, 0, SeekFrom::Start, &position), kInvalidHandle));
  // 77 lies above the highest handle ever given out, 19, so this tries the range check rather than
  // a closed entry.
  EXPECT_TRUE(fails(dos.write(77, &byte, 1), kInvalidHandle));
}

TEST_F(DosFilesTest, ReadsAreShortAtTheEndAndSeeksGiveThePosition) {
  dir.write("data.bin", "0123456789");
  uint16_t handle = open("C:\\DATA.BIN", OpenAccess::Read);
  char buffer[100];
  // The file has 10 bytes: 4 are read, then the request for 100 gets the remaining 6, then a read
  // at the end gets 0. A short count is how a caller learns of the end.
  auto reply = dos.read(handle, buffer, 4);
  ASSERT_TRUE(reply.ok());
  EXPECT_EQ(std::string(buffer, reply.value), "0123");
  reply = dos.read(handle, buffer, sizeof buffer);
  ASSERT_TRUE(reply.ok());
  EXPECT_EQ(std::string(buffer, reply.value), "456789");
  EXPECT_EQ(dos.read(handle, buffer, sizeof buffer).value, 0);

  // None of the seeks below should give 99, so a seek that leaves the position unset is noticed.
  uint32_t position = 99;
  // Three back from the end of 10 bytes is 7, and five back from there is 2, where the byte is
  // '2'. Reading it moves the position to 3.
  EXPECT_TRUE(dos.seek(handle, -3, SeekFrom::End, &position).ok());
  EXPECT_EQ(position, 7u);
  EXPECT_TRUE(dos.seek(handle, -5, SeekFrom::Current, &position).ok());
  EXPECT_EQ(position, 2u);
  EXPECT_EQ(dos.read(handle, buffer, 1).value, 1);
  EXPECT_EQ(buffer[0], '2');
  // From position 3 this would land at -17. A seek to before the start is an error and isn't held
  // at 0.
  EXPECT_TRUE(fails(dos.seek(handle, -20, SeekFrom::Current, &position), kInvalidFunction));
  EXPECT_TRUE(fails(dos.write(handle, buffer, 1), kAccessDenied)) << "opened for reading";
}

TEST_F(DosFilesTest, WritingNothingCutsTheFileAtThePosition) {
  // An appender cuts a trailing end-of-file byte this way before adding to the file.
  dir.write("kestrel.key", "AB\r\n\x1A");
  uint16_t handle = open("C:\\KESTREL.KEY");
  uint32_t position = 0;
  // The file has 5 bytes, so one back from the end is position 4, on the \x1A. The write of no
  // bytes ends the file there, and the text that follows starts at 4.
  ASSERT_TRUE(dos.seek(handle, -1, SeekFrom::End, &position).ok());
  EXPECT_TRUE(dos.write(handle, nullptr, 0).ok());
  write(handle, "CD\r\n");
  dos.close(handle);
  EXPECT_EQ(dir.read("kestrel.key"), "AB\r\nCD\r\n");
}

TEST_F(DosFilesTest, CreateEmptiesAnExistingFileAndMakesAMissingOne) {
  // The host name differs in case from the DOS name. The save has to find this entry and write
  // into it, keeping its spelling, instead of making a second file old.txt.
  dir.write("Old.Txt", "old contents");
  save("C:\\OLD.TXT", "new");
  EXPECT_EQ(dir.read("Old.Txt"), "new");
  save("C:\\FRESH.TXT", "fresh");
  EXPECT_EQ(dir.read("fresh.txt"), "fresh");
  // A name without drive or leading backslash is looked up on drive C: too.
  EXPECT_EQ(readAll("fresh.txt"), "fresh");
}

TEST_F(DosFilesTest, MissingFilesDirectoriesAndDrivesFail) {
  dir.makeDirectory("sub");
  // The error tells which part is missing: kFileNotFound when only the last component is,
  // kPathNotFound when a directory on the way or the drive is.
  EXPECT_TRUE(fails(dos.open("C:\\NONE.TXT", OpenAccess::Read), kFileNotFound));
  EXPECT_TRUE(fails(dos.remove("C:\\NONE.TXT"), kFileNotFound));
  EXPECT_TRUE(fails(dos.rename("C:\\NONE.TXT", "C:\\OTHER.TXT"), kFileNotFound));
  EXPECT_TRUE(fails(dos.open("C:\\NODIR\\X.TXT", OpenAccess::Read), kPathNotFound));
  EXPECT_TRUE(fails(dos.create("C:\\NODIR\\X.TXT"), kPathNotFound));
  EXPECT_TRUE(fails(dos.create("D:\\X.TXT"), kPathNotFound));
  EXPECT_TRUE(fails(dos.open("A:\\X.TXT", OpenAccess::Read), kPathNotFound));
  // The directory sub exists, but a forward slash doesn't separate components here, so the name is
  // refused.
  EXPECT_TRUE(fails(dos.create("C:\\SUB/X.TXT"), kPathNotFound));
  EXPECT_FALSE(dos.hostPath("D:\\X.TXT"));
  // A file that doesn't exist yet still has a host path, the one it would be created at, in lower
  // case. Only a name that can't be mapped gives none.
  EXPECT_EQ(dos.hostPath("C:\\X.TXT"), dir / "x.txt");
}

TEST_F(DosFilesTest, ADirectoryIsNotAFile) {
  dir.makeDirectory("sub");
  // The root and a name ending in a backslash count as directories as well, and get the same error
  // as a directory named plainly.
  for (const char* name : {"C:\\SUB", "C:\\", "C:\\SUB\\"}) {
    EXPECT_TRUE(fails(dos.open(name, OpenAccess::Read), kAccessDenied)) << name;
    EXPECT_TRUE(fails(dos.create(name), kAccessDenied)) << name;
    EXPECT_TRUE(fails(dos.remove(name), kAccessDenied)) << name;
  }
  EXPECT_TRUE(fails(dos.rename("C:\\SUB", "C:\\OTHER"), kAccessDenied));
  EXPECT_TRUE(fs::is_directory(dir / "sub"));
}

TEST_F(DosFilesTest, AFileWithoutOwnerWritePermissionIsReadOnlyEvenForRoot) {
  // The kernel lets root write to a file of mode 0444, so for this test to hold as root the
  // refusal has to come from the mode bits and not from a failed system call.
  dir.write("locked.txt", "keep", 0444);
  EXPECT_TRUE(fails(dos.open("C:\\LOCKED.TXT", OpenAccess::Write), kAccessDenied));
  EXPECT_TRUE(fails(dos.open("C:\\LOCKED.TXT", OpenAccess::ReadWrite), kAccessDenied));
  EXPECT_TRUE(fails(dos.create("C:\\LOCKED.TXT"), kAccessDenied));
  EXPECT_TRUE(fails(dos.remove("C:\\LOCKED.TXT"), kAccessDenied));
  EXPECT_EQ(readAll("C:\\LOCKED.TXT"), "keep");
  EXPECT_EQ(modeOf(dir / "locked.txt"), 0444u);
}

TEST_F(DosFilesTest, ADirectoryWithoutOwnerWritePermissionKeepsItsEntries) {
  dir.makeDirectory("shut");
  // The entries are made before the directory loses its write permission, since afterwards a user
  // other than root couldn't add them.
  dir.write("shut/inside.txt", "inside");
  dir.write("outside.txt", "outside");
  ::chmod((dir / "shut").c_str(), 0555);
  EXPECT_TRUE(fails(dos.create("C:\\SHUT\\NEW.TXT"), kAccessDenied));
  EXPECT_TRUE(fails(dos.remove("C:\\SHUT\\INSIDE.TXT"), kAccessDenied));
  // A rename changes the directory it leaves and the one it enters, so it is refused within the
  // shut directory, out of it and into it.
  EXPECT_TRUE(fails(dos.rename("C:\\SHUT\\INSIDE.TXT", "C:\\SHUT\\OTHER.TXT"), kAccessDenied));
  EXPECT_TRUE(fails(dos.rename("C:\\SHUT\\INSIDE.TXT", "C:\\MOVED.TXT"), kAccessDenied));
  EXPECT_TRUE(fails(dos.rename("C:\\OUTSIDE.TXT", "C:\\SHUT\\OUTSIDE.TXT"), kAccessDenied));
  EXPECT_FALSE(fs::exists(dir / "shut/new.txt"));
  // Its files themselves stay writable.
  save("C:\\SHUT\\INSIDE.TXT", "changed");
  EXPECT_EQ(dir.read("shut/inside.txt"), "changed");
}

TEST_F(DosFilesTest, RenameMovesAFileButNeverOntoAnother) {
  dir.write("a.txt", "a");
  dir.write("b.txt", "b");
  EXPECT_TRUE(fails(dos.rename("C:\\A.TXT", "C:\\B.TXT"), kAccessDenied));
  // The target is looked up regardless of case, finds a.txt itself and counts as taken. A rename
  // therefore can't change just the case of a name.
  EXPECT_TRUE(fails(dos.rename("C:\\A.TXT", "C:\\a.txt"), kAccessDenied)) << "the same file";
  EXPECT_EQ(dir.read("a.txt"), "a");
  EXPECT_EQ(dir.read("b.txt"), "b");
  ASSERT_TRUE(dos.rename("C:\\A.TXT", "C:\\C.TXT").ok());
  EXPECT_FALSE(fs::exists(dir / "a.txt"));
  EXPECT_EQ(dir.read("c.txt"), "a");
}

TEST_F(DosFilesTest, RenameAcrossHostFilesystemsFails) {
  struct stat here {
  }, shm{};
  // The device numbers are compared only after both stat calls succeeded. Without /dev/shm, or
  // with the temporary directory on the same filesystem, there is no boundary to cross and the
  // test is skipped.
  if (::stat("/dev/shm", &shm) != 0 || ::stat(dir.path().c_str(), &here) != 0 ||
      here.st_dev == shm.st_dev)
    GTEST_SKIP() << "no second filesystem at /dev/shm";
  TempDir far("/dev/shm");
  far.write("far.txt", "far");
  // The rename follows the link, so the file to move is the one in /dev/shm, while the new name
  // lies in the mounted directory. The host can't rename across filesystems, and the file has to
  // stay where it was.
  dir.link("far.txt", far / "far.txt");
  EXPECT_TRUE(fails(dos.rename("C:\\FAR.TXT", "C:\\NEAR.TXT"), kNotSameDevice));
  EXPECT_EQ(far.read("far.txt"), "far");
}

TEST_F(DosFilesTest, ASaveKeepsTheFilesPermissionBits) {
  ::umask(022);
  // A new file that merely followed the umask would get 0666 less 022, which is 0644. That mode
  // isn't in the list, so each round shows that the new file took its bits from the file renamed
  // away.
  for (mode_t mode : {0600, 0640, 0664, 0666, 0755}) {
    SCOPED_TRACE(mode);
    dir.write("name.txt", "old", mode);
    ASSERT_TRUE(dos.rename("C:\\NAME.TXT", "C:\\NAME.BAK").ok());
    save("C:\\NAME.TXT", "new");
    EXPECT_EQ(modeOf(dir / "name.txt"), mode);
    EXPECT_EQ(modeOf(dir / "name.bak"), mode);
    EXPECT_EQ(dir.read("name.bak"), "old");
    EXPECT_EQ(dir.read("name.txt"), "new");
    // The next round renames to NAME.BAK again, and a rename onto an existing file is refused.
    ASSERT_TRUE(dos.remove("C:\\NAME.BAK").ok());
  }
  save("C:\\OTHER.TXT", "a new file follows the umask");
  EXPECT_EQ(modeOf(dir / "other.txt"), 0644u);
}

TEST_F(DosFilesTest, OwnerOnlyMakesNewFilesPrivateAndLeavesOldOnes) {
  ::umask(022);
  // The mode is 0600 and not the 0644 that the umask alone would leave. For a file that exists,
  // create only empties it, so shared.key below keeps 0644 in spite of OwnerOnly.
  dos.close(create("C:\\SECRET.KEY", Privacy::OwnerOnly));
  EXPECT_EQ(modeOf(dir / "secret.key"), 0600u);
  dir.write("shared.key", "", 0644);
  dos.close(create("C:\\SHARED.KEY", Privacy::OwnerOnly));
  EXPECT_EQ(modeOf(dir / "shared.key"), 0644u);
}

TEST_F(DosFilesTest, ANewFileTakesThePreferredSpellingElseLowerCase) {
  // The preference holds for the whole name in any case, so MYNOTES.BAK doesn't share it and
  // becomes lower case. The case the caller used, as in Other.Txt, isn't taken over.
  dos.preferSpelling("MyNotes.Txt");
  save("C:\\MYNOTES.TXT", "mine");
  save("C:\\MYNOTES.BAK", "backup");
  save("C:\\Other.Txt", "other");
  EXPECT_EQ(dir.read("MyNotes.Txt"), "mine");
  EXPECT_EQ(dir.read("mynotes.bak"), "backup");
  EXPECT_EQ(dir.read("other.txt"), "other");
  save("C:\\mynotes.txt", "again");
  EXPECT_EQ(dir.read("MyNotes.Txt"), "again") << "the existing file, in whatever case";
}

TEST_F(DosFilesTest, ASymbolicLinkStandsForItsTargetAndSurvivesASave) {
  dir.makeDirectory("real");
  dir.write("real/notes.txt", "old", 0600);
  dir.link("notes.txt", "real/notes.txt");
  // The host path is that of the link itself; following it is left to the file calls.
  EXPECT_EQ(dos.hostPath("C:\\NOTES.TXT"), dir / "notes.txt");
  EXPECT_EQ(readAll("C:\\NOTES.TXT"), "old");

  // The rename moves the target, real/notes.txt, to notes.bak beside the link. The link stays and
  // now leads to a missing file.
  ASSERT_TRUE(dos.rename("C:\\NOTES.TXT", "C:\\NOTES.BAK").ok());
  EXPECT_EQ(dir.read("notes.bak"), "old");
  EXPECT_FALSE(fs::exists(dir / "real/notes.txt"));
  EXPECT_TRUE(fs::is_symlink(dir / "notes.txt"));
  EXPECT_TRUE(fails(dos.open("C:\\NOTES.TXT", OpenAccess::Read), kFileNotFound))
      << "dangling for now";

  // Creating through a dangling link works here because its target was just renamed away. The file
  // is made again at the place the link leads to, with the 0600 of the one that was moved. A link
  // that dangled from the start is refused, as the table in the next test shows.
  save("C:\\NOTES.TXT", "new");
  EXPECT_TRUE(fs::is_symlink(dir / "notes.txt"));
  EXPECT_EQ(dir.read("real/notes.txt"), "new");
  EXPECT_EQ(modeOf(dir / "real/notes.txt"), 0600u);

  save("C:\\NOTES.TXT", "newer");
  EXPECT_TRUE(fs::is_symlink(dir / "notes.txt"));
  EXPECT_EQ(dir.read("real/notes.txt"), "newer");

  // Removing follows the link as well: the target goes and the link is left dangling.
  ASSERT_TRUE(dos.remove("C:\\NOTES.TXT").ok());
  EXPECT_TRUE(fs::is_symlink(dir / "notes.txt"));
  EXPECT_FALSE(fs::exists(dir / "real/notes.txt"));
}

TEST_F(DosFilesTest, NoFollowTakesALinkForItselfAndADanglingLinkIsNeverCreatedThrough) {
  constexpr uint16_t kDone = 0;  // the call succeeds
  // One row per call, each run against a fresh link. The lambdas capture nothing, so they convert
  // to the plain function pointer and get the Dos object as their argument.
  struct Case {
    const char* what;
    bool dangling;
    DosReply (*call)(Dos&);
    uint16_t error;
    const char* target;  // what the target holds afterwards; nullptr when it is missing
    const char* linkAt;  // where the link is afterwards; nullptr when it is gone
  };
  // With NoFollow, open and create refuse a link with kPathNotFound, whether it dangles or not,
  // while remove and rename act on the link and leave its target alone. With Follow, a create that
  // succeeds empties the target, hence the "" in its row.
  for (const Case& c : {
           Case{"open, following", false,
                [](Dos& d) { return d.open("C:\\LINK.TXT", OpenAccess::Read, Links::Follow); },
                kDone, "target", "link.txt"},
           Case{"open, not following", false,
                [](Dos& d) { return d.open("C:\\LINK.TXT", OpenAccess::Read, Links::NoFollow); },
                kPathNotFound, "target", "link.txt"},
           Case{"create, following", false,
                [](Dos& d) { return d.create("C:\\LINK.TXT", Privacy::Shared, Links::Follow); },
                kDone, "", "link.txt"},
           Case{"create, not following", false,
                [](Dos& d) { return d.create("C:\\LINK.TXT", Privacy::Shared, Links::NoFollow); },
                kPathNotFound, "target", "link.txt"},
           Case{"remove, not following", false,
                [](Dos& d) { return d.remove("C:\\LINK.TXT", Links::NoFollow); }, kDone, "target",
                nullptr},
           Case{"rename, not following", false,
                [](Dos& d) { return d.rename("C:\\LINK.TXT", "C:\\LINK.BAK", Links::NoFollow); },
                kDone, "target", "link.bak"},
           Case{"dangling: open, following", true,
                [](Dos& d) { return d.open("C:\\LINK.TXT", OpenAccess::Read, Links::Follow); },
                kFileNotFound, nullptr, "link.txt"},
           Case{"dangling: open, not following", true,
                [](Dos& d) { return d.open("C:\\LINK.TXT", OpenAccess::Write, Links::NoFollow); },
                kPathNotFound, nullptr, "link.txt"},
           Case{"dangling: create, following", true,
                [](Dos& d) { return d.create("C:\\LINK.TXT", Privacy::Shared, Links::Follow); },
                kAccessDenied, nullptr, "link.txt"},
           Case{
               "dangling: create, not following", true,
               [](Dos& d) { return d.create("C:\\LINK.TXT", Privacy::OwnerOnly, Links::NoFollow); },
               kPathNotFound, nullptr, "link.txt"},
           Case{"dangling: remove, following", true,
                [](Dos& d) { return d.remove("C:\\LINK.TXT", Links::Follow); }, kFileNotFound,
                nullptr, "link.txt"},
           Case{"dangling: remove, not following", true,
                [](Dos& d) { return d.remove("C:\\LINK.TXT", Links::NoFollow); }, kDone, nullptr,
                nullptr},
       }) {
    SCOPED_TRACE(c.what);
    TempDir elsewhere;  // the link leads out of drive C:
    if (!c.dangling) elsewhere.write("target", "target");
    std::error_code ec;
    // The row before may have left a link under either name, and its target went with that row's
    // directory. fs::remove deletes a link and not what it leads to, and the ec overload reports a
    // failure without throwing.
    fs::remove(dir / "link.txt", ec);
    fs::remove(dir / "link.bak", ec);
    dir.link("link.txt", elsewhere / "target");
    DosReply reply = c.call(dos);
    if (c.error == kDone) {
      EXPECT_TRUE(reply.ok()) << "error " << reply.value;
    } else {
      EXPECT_TRUE(fails(reply, c.error));
    }
    // Handles of opened files start at 5, so such a value is closed to keep the rows from using up
    // the table.
    if (reply.ok() && reply.value >= 5) dos.close(reply.value);
    EXPECT_EQ(fs::exists(elsewhere / "target"), c.target != nullptr);
    if (c.target) {
      EXPECT_EQ(elsewhere.read("target"), c.target);
    }
    // is_symlink looks at the link itself, so a dangling one counts too. linkAt is tested before a
    // string is made from it, because it is null where the link should be gone.
    for (const char* name : {"link.txt", "link.bak"})
      EXPECT_EQ(fs::is_symlink(dir / name), c.linkAt && name == std::string(c.linkAt)) << name;
  }
}

TEST_F(DosFilesTest, AFileMadeWhereALinkWasRenamedAwayTakesTheUmask) {
  ::umask(022);
  // With NoFollow the link itself is moved. Linux reports mode 0777 for a link, and carrying that
  // over to the next file of that name, as a save does for a regular file, would make it writable
  // for everyone.
  dir.link("name.txt", "nowhere");
  ASSERT_TRUE(dos.rename("C:\\NAME.TXT", "C:\\NAME.BAK", Links::NoFollow).ok());
  save("C:\\NAME.TXT", "new");
  EXPECT_EQ(modeOf(dir / "name.txt"), 0644u) << "not the link's own bits";
}

TEST_F(DosFilesTest, ALinkToAReadOnlyFileIsReadOnly) {
  dir.write("target.txt", "keep", 0444);
  // The bits of the target decide, not those of the link. Since remove follows the link, it is
  // refused as well and the target stays.
  dir.link("link.txt", "target.txt");
  EXPECT_TRUE(fails(dos.create("C:\\LINK.TXT"), kAccessDenied));
  EXPECT_TRUE(fails(dos.open("C:\\LINK.TXT", OpenAccess::Write), kAccessDenied));
  EXPECT_TRUE(fails(dos.remove("C:\\LINK.TXT"), kAccessDenied));
  EXPECT_EQ(dir.read("target.txt"), "keep");
}

TEST_F(DosFilesTest, RenamingOntoALinkFails) {
  dir.write("a.txt", "a");
  // An existence check that follows links would call this name free, and the host's rename would
  // then silently replace the link.
  dir.link("dangling.txt", "nowhere.txt");
  EXPECT_TRUE(fails(dos.rename("C:\\A.TXT", "C:\\DANGLING.TXT"), kAccessDenied));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.txt"));
}

TEST_F(DosFilesTest, OnlyRegularFilesAreOpenedOrCreatedOverAndAFifoNeverBlocks) {
  // Opening a FIFO in the ordinary way waits for the other end, and nothing here ever opens it. A
  // blocking open would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::mknod((dir / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
  }
  // Without root only the pipe is checked, which is accepted on a user's machine but fails in CI,
  // so that the device cases can't go missing there unnoticed.
  if (!root && std::getenv("CI")) FAIL() << "a device node needs root";
  dir.link("tonull", dir / "null");
  for (const char* name : {"C:\\PIPE", "C:\\NULL", "C:\\TONULL"}) {
    if (!root && std::string_view(name) != "C:\\PIPE") continue;
    SCOPED_TRACE(name);
    for (auto access : {OpenAccess::Read, OpenAccess::Write, OpenAccess::ReadWrite})
      EXPECT_TRUE(fails(dos.open(name, access), kAccessDenied));
    EXPECT_TRUE(fails(dos.create(name), kAccessDenied));
  }
  // lstat shows the entry itself, so a pipe that create had replaced with a regular file would be
  // seen.
  struct stat status {};
  ASSERT_EQ(::lstat((dir / "pipe").c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "left as it was";
}

TEST_F(DosFilesTest, AFullDiskGivesAShortCountNotAnError) {
  SmallFilesystem disk(dir.makeDirectory("small"));
  KESTREL_REQUIRE_MOUNTED(disk);
  uint16_t handle = create("C:\\SMALL\\BIG.DAT");
  const std::string chunk(60000, 'x');
  uint32_t total = 0;
  DosReply reply;
  // Writing goes on until a count falls short. The bound ends the loop after 17 full chunks,
  // 1020000 bytes, if the disk never fills, and the check after the loop then fails.
  do {
    reply = dos.write(handle, chunk.data(), uint16_t(chunk.size()));
    ASSERT_TRUE(reply.ok()) << "error " << reply.value;
    total += reply.value;
  } while (reply.value == chunk.size() && total < 1000000);
  EXPECT_LT(reply.value, chunk.size());
  EXPECT_GT(total, 0u);
  EXPECT_EQ(dos.write(handle, chunk.data(), 10).value, 0) << "nothing more fits";
  EXPECT_TRUE(dos.close(handle).ok());
  // The counts have to add up to what is on the disk, the part of the last chunk that still fitted
  // included.
  EXPECT_EQ(fs::file_size(dir / "small/big.dat"), total);
}

TEST_F(DosFilesTest, OnlyTheCurrentDriveHasADirectory) {
  // The string starts filled, so the empty result proves that the call overwrote it.
  std::string directory = "junk";
  EXPECT_TRUE(dos.currentDirectory(0, directory).ok());
  EXPECT_EQ(directory, "");
  // Drive numbers count from 1 here, with 0 for the current drive, so 3 is C:, 1 is A: and 4 is
  // D:. currentDrive counts from 0, which makes C: 2.
  EXPECT_TRUE(dos.currentDirectory(3, directory).ok());
  EXPECT_TRUE(fails(dos.currentDirectory(1, directory), kInvalidDrive));
  EXPECT_TRUE(fails(dos.currentDirectory(4, directory), kInvalidDrive));
  EXPECT_EQ(dos.currentDrive(), 2);
  EXPECT_EQ(dos.hostRootC(), dir.path());
}

TEST(DosDevices, TheAuxiliaryDeviceSwallowsAndThePrinterPrints) {
  TempDir dir;
  // Set before Dos is built, so that the path is in place whenever it is looked up. No drive is
  // mounted, since the device handles need none.
  ScopedEnv printer("KESTREL_PRINTER", (dir / "printed").c_str());
  VirtualClock clock;
  Dos dos(clock);
  EXPECT_EQ(dos.write(3, "lost", 4).value, 4);
  EXPECT_EQ(dos.write(kPrinterHandle, "page\f", 5).value, 5);
  dos.printer().endJob();
  EXPECT_EQ(dir.read("printed"), "page\f");
  EXPECT_TRUE(dos.close(kPrinterHandle).ok());
  // Closing a standard handle reports success without freeing it. The second job is added to the
  // same output, so the file ends up with both texts.
  EXPECT_EQ(dos.write(kPrinterHandle, "more", 4).value, 4) << "a standard device stays open";
  dos.printer().endJob();
  EXPECT_EQ(dir.read("printed"), "page\fmore");
}

}  // namespace
}  // namespace pc
