// Block files and printing in the running core, on a drive C: of the test's own and a
// printer file: the files written and read, the questions and messages, the reserve of
// free space, and what reaches the printer.
#include "core/block_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/pc/host_files.h"
#include "tests/block_notation.h"
#include "tests/core_host.h"
#include "tests/scoped_env.h"
#include "tests/small_filesystem.h"
#include "tests/temp_dir.h"

namespace core {
namespace {

namespace fs = std::filesystem;
using State = CoreHost::State;

constexpr uint8_t kPromptColour = 0x70, kMessageColour = 0x70;

// A WorkArea whose text has this much free space once the line end is appended to a
// text of textLength bytes.
uint16_t areaWithFree(int free, std::size_t textLength) {
  // For 1000 free and the 3 bytes of abc this is kTextOffset + 1005, the 2 being the line end;
  // free may be -1, which gives kTextOffset + 4.
  return uint16_t(kTextOffset + free + textLength + 2);
}

// n bytes in lines short enough to load.
std::string linesOfSize(std::size_t n) {
  std::string text;
  // Gives exactly n bytes: 48 letters, CR and LF repeat every 50, and the last line is cut
  // wherever n falls, even between CR and LF, as at 499.
  while (text.size() < n)
    text += text.size() % 50 < 48 ? 'f' : text.size() % 50 == 48 ? '\r' : '\n';
  return text;
}

// A core on drive C: in a directory of the test's own, printing to a file there, its
// text, block, cursor and marker 0 given in the block notation.
class BlockFiles : public testing::Test {
 protected:
  // The core goes first, while its drive's directory and the printer's setting still exist.
  ~BlockFiles() override { host_.reset(); }

  // Starts a new core and ends the one before, so a reference from an earlier call no longer
  // holds. A test calls it before host() or any of the checks below. driveC takes the place of the
  // test's directory, for the tests that mount a small filesystem.
  CoreHost& open(std::string_view marked, uint16_t workAreaSize = 0xFFE0,
                 const fs::path& driveC = {}) {
    MarkedText m = parseMarked(marked);
    host_.reset();  // one PC at a time
    host_ = std::make_unique<CoreHost>(m.text, 3, workAreaSize);
    if (m.shown) host_->control.ModeFlags |= kBlockShown;
    host_->control.BlockBegin = m.begin;
    host_->control.BlockEnd = m.end;
    host_->control.CursorOffset = m.cursor;
    host_->setMarker(0, m.marker);
    host_->machine().pc().dos.mountC(driveC.empty() ? dir.path() : driveC);
    return *host_;
  }
  CoreHost& host() { return *host_; }

  // Leaves the core and gives its text, cursor, block and marker.
  MarkedText leave() {
    // Works only while the editor waits for a command: a message still on the screen must be
    // answered with <Esc> first.
    EXPECT_EQ(host_->type("^K^D"), State::Finished);
    const ControlBlock& c = host_->control;
    return {host_->text(), c.CursorOffset,   c.BlockBegin,
            c.BlockEnd,    host_->marker(0), (c.ModeFlags & kBlockShown) != 0};
  }
  bool changed() const { return host_->control.ChangeFlags & kTextChanged; }

  // No file stays open: the next file made gets the first file handle.
  bool allFilesClosed() {
    // DOS gives out the lowest free handle, and 0 to 4 belong to its standard devices. A file left
    // open would hold 5 and push the probe to 6. The probe is removed again, so that later
    // directory listings do not show it.
    pc::Dos& dos = host_->machine().pc().dos;
    pc::DosReply probe = dos.create("C:\\PROBE.$$$");
    dos.close(probe.value);
    dos.remove("C:\\PROBE.$$$");
    return probe.ok() && probe.value == 5;
  }
  // What reached the printer: a job ends when the editor waits for a key again.
  std::string printed() { return dir.read("lpt"); }

  // Declared before printer_, whose value is built from it.
  pc::TempDir dir;

 private:
  pc::ScopedEnv printer_{"KESTREL_PRINTER", (dir / "lpt").c_str()};  // read when the PC is made
  std::unique_ptr<CoreHost> host_;
};

// The block's 5 bytes go out with 0x1A behind them. That byte takes the place of the e at the
// block's end while the file is written, so the text is compared afterwards to see the e restored.
TEST_F(BlockFiles, WriteBlockToANewFileAddsTheEndOfFileByte) {
  open("a[bc\r\nd]ef|");
  ASSERT_EQ(host().edit("^K^W"), State::Paused);
  EXPECT_EQ(host().trimmed(0), "Write block to file:");
  EXPECT_EQ(host().attribute(0, 0), kPromptColour);
  ASSERT_EQ(host().type("out<Enter>"), State::Paused);
  EXPECT_EQ(dir.read("out"), "bc\r\nd\x1A") << "the block's length plus one";
  EXPECT_TRUE(allFilesClosed());
  EXPECT_EQ(leave(), parseMarked("a[bc\r\nd]ef|")) << "the byte at the block end is back";
  EXPECT_FALSE(changed());
}

TEST_F(BlockFiles, WriteBlockAsksBeforeOverwriting) {
  dir.write("old", "previous");
  open("a[bc]d");
  ASSERT_EQ(host().edit("^K^Wold<Enter>"), State::Paused);
  EXPECT_EQ(host().trimmed(0), "Overwrite old C:\\OLD (Y/N)?");
  ASSERT_EQ(host().type("xn"), State::Paused);
  EXPECT_EQ(host().trimmed(0), "Write block to file: old") << "N asks for the name again";
  EXPECT_EQ(dir.read("old"), "previous");
  EXPECT_TRUE(allFilesClosed());
  ASSERT_EQ(host().type("<Enter>Y"), State::Paused);
  EXPECT_EQ(dir.read("old"), "bc\x1A");
  EXPECT_TRUE(allFilesClosed());
}

TEST_F(BlockFiles, WriteBlockToANameThatCannotBeCreatedAsksAgain) {
  dir.makeDirectory("sub");
  open("a[bc]d");
  ASSERT_EQ(host().edit("^K^Wsub<Enter>"), State::Paused);
  EXPECT_EQ(host().trimmed(0), "Unable to create C:\\SUB. Press <ESC>");
  EXPECT_EQ(host().attribute(0, 0), kMessageColour);
  ASSERT_EQ(host().type("<Esc>"), State::Paused);
  EXPECT_EQ(host().trimmed(0), "Write block to file: sub");
  // The first letter typed replaces the name offered, so this gives out and not subout.
  ASSERT_EQ(host().type("out<Enter>"), State::Paused);
  EXPECT_EQ(dir.read("out"), "bc\x1A");
  EXPECT_TRUE(allFilesClosed());
}

// Creating through a dangling link would make a file outside drive C:, at a place the user did not
// name. A link to an existing file is an ordinary overwrite: the question is asked, the file
// behind the link is rewritten and the link itself stays.
TEST_F(BlockFiles, WriteBlockFollowsALinkToAFileButNeverCreatesThroughADanglingOne) {
  pc::TempDir elsewhere;  // outside drive C:
  dir.link("part.txt", elsewhere / "profile_new");
  open("a[bc]d");
  ASSERT_EQ(host().edit("^K^Wpart.txt<Enter>"), State::Paused);
  EXPECT_EQ(host().trimmed(0), "Unable to create C:\\PART.TXT. Press <ESC>")
      << "a dangling link is a name that cannot be created, with no question first";
  EXPECT_FALSE(fs::exists(elsewhere / "profile_new"));
  EXPECT_TRUE(fs::is_symlink(dir / "part.txt"));
  ASSERT_EQ(host().type("<Esc>"), State::Paused);
  EXPECT_EQ(host().trimmed(0), "Write block to file: part.txt");
  EXPECT_TRUE(allFilesClosed());

  elsewhere.write("profile_new", "old");  // now the link leads to a file the user named
  ASSERT_EQ(host().type("<Enter>"), State::Paused);
  EXPECT_EQ(host().trimmed(0), "Overwrite old C:\\PART.TXT (Y/N)?");
  ASSERT_EQ(host().type("y"), State::Paused);
  EXPECT_EQ(elsewhere.read("profile_new"), "bc\x1A");
  EXPECT_TRUE(fs::is_symlink(dir / "part.txt"));
  EXPECT_TRUE(allFilesClosed());
}

// The 200 lines come to 11,290 bytes, more than the 8,192 of the disk, so only a part could be
// written. That part must not stay behind as if it were the block, and the text must be unharmed
// so that it can still be written elsewhere.
TEST_F(BlockFiles, WriteBlockOntoAFullDiskDeletesTheFile) {
  auto disk = dir.makeDirectory("disk");
  pc::SmallFilesystem small(disk, "8k");
  KESTREL_REQUIRE_MOUNTED(small);
  std::string text;
  for (int i = 0; i < 200; ++i)
    text += "a line of text that is written to a full disk, line " + std::to_string(i) + "\r\n";
  open("[" + text + "]x", 0xFFE0, disk);
  ASSERT_EQ(host().edit("^K^Wbig<Enter>"), State::Paused);
  EXPECT_EQ(host().trimmed(0), "Disk full. Press <ESC>");
  EXPECT_FALSE(fs::exists(disk / "big"));
  EXPECT_TRUE(allFilesClosed());
  host().type("<Esc>");
  EXPECT_EQ(leave().text, text + "x");
}

TEST_F(BlockFiles, AWriteThatFailsDeletesTheFileAndSaysDiskFull) {
  struct Case {
    const char* what;
    int error;
    bool shortWrite;
  };
  // A full disk, a device error and a size limit all lead to the same message and the same removal
  // of the file.
  for (const Case& c : {Case{"disk full", ENOSPC, true}, Case{"write error", EIO, false},
                        Case{"file size limit", EFBIG, false}}) {
    SCOPED_TRACE(c.what);
    open("[some text\r\n]x");
    pc::host::injectFault(pc::host::Call::Write, 1, c.error, c.shortWrite);
    ASSERT_EQ(host().edit("^K^Wblock<Enter>"), State::Paused);
    pc::host::clearFaults();
    EXPECT_EQ(host().trimmed(0), "Disk full. Press <ESC>");
    EXPECT_FALSE(fs::exists(dir / "block"));
    EXPECT_TRUE(allFilesClosed());
    host().type("<Esc>");
    EXPECT_EQ(leave().text, "some text\r\nx") << "the text stays";
  }
}

TEST_F(BlockFiles, WriteBlockKeepsAFileThatLacksOnlyItsEndOfFileByte) {
  auto disk = dir.makeDirectory("disk");
  pc::SmallFilesystem small(disk, "8k");
  KESTREL_REQUIRE_MOUNTED(small);
  struct Case {
    std::size_t block;
    std::string file, message;
  };
  // A block of 8,191 bytes and its end byte just fill the disk. With 8,192 only the end byte finds
  // no room, and the file can do without it; with 8,193 a byte of the block itself is lost, so the
  // file is deleted.
  const std::size_t room = 8192;
  for (const Case& c : {Case{room - 1, linesOfSize(room - 1) + "\x1A", "      Line"},
                        Case{room, linesOfSize(room), "      Line"},
                        Case{room + 1, "", "Disk full. Press <ESC>"}}) {
    SCOPED_TRACE(testing::Message() << "a block of " << c.block);
    open("[" + linesOfSize(c.block) + "]x", 0xFFE0, disk);
    ASSERT_EQ(host().edit("^K^Wblock<Enter>"), State::Paused);
    EXPECT_EQ(host().trimmed(0).substr(0, c.message.size()), c.message);
    EXPECT_EQ(fs::exists(disk / "block") ? dir.read("disk/block") : "", c.file);
    EXPECT_TRUE(allFilesClosed());
    // Makes room again: the next case counts on an empty disk.
    fs::remove(disk / "block");
  }
}

TEST_F(BlockFiles, WriteBlockEndsSilentlyForANameRefusedOrTooLongToHold) {
  // "C:\" and 60 characters fill the 63 of the qualified name; one more does not fit.
  const std::string fits(60, 'n'), tooLong(61, 'n');
  // A name with a forbidden character and two that are too long bring no message, only the status
  // line. The longest name that fits comes last and is written.
  for (const std::string& name : {std::string("a+b"), tooLong, std::string(64, 'n'), fits}) {
    open("a[bc]d@e");
    ASSERT_EQ(host().edit("^K^W" + name + "<Enter>"), State::Paused) << name;
    EXPECT_EQ(host().trimmed(0).substr(0, 10), "      Line") << "back to the status line";
    EXPECT_EQ(leave(), parseMarked("|a[bc]d@e"))
        << "nothing written beyond the name: marker 0 lies behind it";
  }
  std::vector<std::string> written;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    written.push_back(entry.path().filename());
  EXPECT_EQ(written, std::vector<std::string>{fits});
}

// Hidden, empty and inverted blocks: ^K^W does not even ask for a name.
TEST_F(BlockFiles, WriteBlockWithoutAUsableBlockDoesNothing) {
  for (const char* marked : {"a{bc}d", "a[]bcd", "a]bc[d"}) {
    open(marked);
    ASSERT_EQ(host().edit("^K^W"), State::Paused) << marked;
    EXPECT_EQ(host().trimmed(0).substr(0, 10), "      Line") << marked;
  }
}

// The two blanks enter the text inside the block, so its end must move on by two as well;
// otherwise ef would be missing from the file.
TEST_F(BlockFiles, WriteBlockTakesTheBlanksUpToACursorBeyondTheLineEnd) {
  open("[ab\r\ncd|\r\nef]");
  ASSERT_EQ(host().edit("<Right><Right>^K^Wout<Enter>"), State::Paused);
  EXPECT_EQ(dir.read("out"), "ab\r\ncd  \r\nef\x1A");
}

struct ReadCase {
  const char* name;
  std::string file;
  std::string before, keys, after;  // in the block notation
};
void PrintTo(const ReadCase& c, std::ostream* out) {
  *out << c.name;
}

// WithParamInterface adds the parameter alone; TestWithParam would bring a second testing::Test
// beside the fixture's.
class ReadBlockInto : public BlockFiles, public testing::WithParamInterface<ReadCase> {};

TEST_P(ReadBlockInto, TheTextAtTheCursor) {
  const ReadCase& c = GetParam();
  dir.write("in", c.file);
  open(c.before);
  ASSERT_EQ(host().edit(c.keys + "^K^Rin<Enter>"), State::Paused);
  EXPECT_TRUE(allFilesClosed());
  EXPECT_EQ(leave(), parseMarked(c.after));
  // Holds for the empty file too, which adds no byte: opening the file is enough to set the bit.
  EXPECT_TRUE(changed());
}

// The bytes up to the first 0x1A go in at the cursor and become the block, in place of any earlier
// one. A marker at the cursor keeps its offset 2 and so ends up on the first byte read, while one
// at 3 moves on by the two bytes of xy to 5.
INSTANTIATE_TEST_SUITE_P(
    BlockFiles, ReadBlockInto,
    testing::Values(
        ReadCase{"UpToTheEndOfFileByte", "xy\r\nz\x1Arest", "ab|cd", "", "ab|[xy\r\nz]cd"},
        ReadCase{"AnEmptyFileLeavesAnEmptyBlock", "", "ab|cd", "", "ab|[]cd"},
        ReadCase{"BeyondTheLineEndAfterBlanks", "xy", "ab|\r\ncd", "<Right><Right>",
                 "ab  |[xy]\r\ncd"},
        ReadCase{"AMarkerAtTheCursorGetsTheFirstByte", "xy", "ab|@cd", "", "ab@|[xy]cd"},
        ReadCase{"AMarkerBehindMovesOn", "xy", "ab|c@d", "", "ab|[xy]c@d"},
        ReadCase{"TheBlockBeforeIsReplaced", "xy", "[a]b|cd", "", "ab|[xy]cd"}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST_F(BlockFiles, ReadBlockOfAMissingFileAsksAgain) {
  open("ab|cd");
  ASSERT_EQ(host().edit("^K^Rnope<Enter>"), State::Paused);
  EXPECT_EQ(host().trimmed(0), "File C:\\NOPE not found. Press <ESC>");
  EXPECT_EQ(host().attribute(0, 0), kMessageColour);
  ASSERT_EQ(host().type("<Esc>"), State::Paused);
  EXPECT_EQ(host().trimmed(0), "Read block from file: nope");
  ASSERT_EQ(host().type("^U<Esc>"), State::Paused);
  EXPECT_EQ(leave(), parseMarked("ab|cd"));
  EXPECT_FALSE(changed()) << "no file was opened";
}

// Opening a pipe that nobody holds at the other end normally waits for one, which would hang the
// editor, so reading and writing both treat it as a name that cannot be used. The last checks see
// that it was not replaced by a regular file.
TEST_F(BlockFiles, AFifoIsNoBlockFileAndNeverBlocks) {
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  open("[ab]|cd");
  ASSERT_EQ(host().edit("^K^Rpipe<Enter>"), State::Paused);
  EXPECT_EQ(host().trimmed(0), "File C:\\PIPE not found. Press <ESC>");
  ASSERT_EQ(host().type("<Esc>^U<Esc>^K^Wpipe<Enter>"), State::Paused);
  EXPECT_EQ(host().trimmed(0), "Unable to create C:\\PIPE. Press <ESC>");
  ASSERT_EQ(host().type("<Esc>^U<Esc>"), State::Paused);
  EXPECT_TRUE(allFilesClosed());
  struct stat status {};
  ASSERT_EQ(::lstat((dir / "pipe").c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// A free count of -1 is a text of exactly the limit, whose line end lies one byte past it.
TEST_F(BlockFiles, ReadBlockKeepsFiveHundredBytesFree) {
  struct Case {
    int free;
    std::size_t fileSize;
    bool inserted;
  };
  // More than 500 bytes must stay free: 1000 - 499 = 501 is accepted, 1000 - 500 = 500 is not, and
  // with 500 free even an empty file is refused.
  for (const Case& c :
       {Case{500, 0, false}, Case{1000, 499, true}, Case{1000, 500, false}, Case{-1, 5, false}}) {
    SCOPED_TRACE(testing::Message() << c.free << " free, a file of " << c.fileSize);
    dir.write("in", linesOfSize(c.fileSize));
    open("ab|c", areaWithFree(c.free, 3));
    ASSERT_EQ(host().edit("^K^R"), State::Paused);
    // Measured while the name is being asked for, when the line end is already in the text; it
    // confirms that areaWithFree() gave the space meant.
    ASSERT_EQ(wa().textLimit() - wa().textEnd(), c.free);
    host().type("in<Enter>");
    if (c.inserted) {
      EXPECT_EQ(leave(), parseMarked("ab|[" + linesOfSize(c.fileSize) + "]c"));
    } else {
      EXPECT_EQ(host().trimmed(0), "ERROR: Out of space. Press <ESC>");
      EXPECT_TRUE(allFilesClosed());
      host().type("<Esc>");
      EXPECT_EQ(leave(), parseMarked("ab|c"));
    }
    // A refusal sets the bit as well, although the text is as it was.
    EXPECT_TRUE(changed());
  }
}

// The cursor is five columns beyond the line's end and only three bytes are free. The file is
// already open when the blanks turn out not to fit, so giving up has to close it.
TEST_F(BlockFiles, ReadBlockWithoutRoomForTheBlanksToTheCursorClosesTheFile) {
  dir.write("in", "xy");
  open("ab|", areaWithFree(3, 2));
  ASSERT_EQ(host().edit("<Right><Right><Right><Right><Right>^K^Rin<Enter>"), State::Paused);
  EXPECT_EQ(host().trimmed(0), "ERROR: Out of space. Press <ESC>");
  host().type("<Esc><Home>");
  EXPECT_TRUE(allFilesClosed());
  EXPECT_EQ(leave(), parseMarked("|ab"));
  EXPECT_TRUE(changed());
}

TEST_F(BlockFiles, ReadBlockOfAFileThatCannotBeReadLeavesTheText) {
  dir.link("mem", "/proc/self/mem");  // opens, and reading at its start fails
  open("ab|cd");
  ASSERT_EQ(host().edit("^K^Rmem<Enter>"), State::Paused);
  if (host().trimmed(0).starts_with("File ")) GTEST_SKIP() << "no readable /proc/self/mem here";
  EXPECT_EQ(host().trimmed(0), "Error reading file C:\\MEM. Press <ESC>");
  EXPECT_TRUE(allFilesClosed());
  host().type("<Esc>");
  EXPECT_EQ(leave(), parseMarked("ab|cd"));
}

TEST_F(BlockFiles, PrintBlockPrintsTheBlock) {
  open("a[bc\r\nd]ef");
  ASSERT_EQ(host().edit("^K^P"), State::Paused);
  EXPECT_EQ(printed(), "bc\r\nd") << "the job is handed on while the editor waits";
}

TEST_F(BlockFiles, PrintBlockWithoutAUsableBlockPrintsTheWholeTextWithItsFinalCr) {
  for (const char* marked : {"a{bc\r\nd}ef", "a[]bc\r\ndef"}) {
    open(marked);
    // Run as a bare command, since the editor would have put its status line over the message by
    // the time it waits for a key.
    ASSERT_EQ(host().command([&] {
      PrintBlock();
      EXPECT_EQ(host().trimmed(0), "Printing");
      EXPECT_EQ(host().attribute(0, 0), kPromptColour);
    }),
              State::Finished);
    host().machine().pc().dos.printer().endJob();  // no key wait follows a bare command
    // The last CR comes from the line end the core adds to the text; its LF is not printed.
    EXPECT_EQ(printed(), "abc\r\ndef\r") << marked;
    std::filesystem::remove(dir / "lpt");
  }
}

// The colour numbers of the prompt row's cells up to its last non-blank, with colours 1
// to 4 given attributes of their own.
class BlockFileColours : public BlockFiles {
 protected:
  CoreHost& openColoured(std::string_view marked) {
    CoreHost& core = open(marked);
    // The high digit of each is its colour's number, which colours() reads back: 0x2F >> 4 gives
    // 2.
    const uint8_t distinct[4] = {0x1E, 0x2F, 0x3F, 0x4F};
    std::memcpy(wa().ActivePalette, distinct, 4);
    return core;
  }
  std::string colours() {
    std::string out;
    for (std::size_t c = 0; c < host().trimmed(0).size(); ++c)
      out += char('0' + (host().attribute(0, int(c)) >> 4));
    return out;
  }
  static std::string run(char colour, std::string_view text) {
    return std::string(text.size(), colour);
  }
};

TEST_F(BlockFileColours, PromptsAndQuestionsInColourTwoAnswersInOneMessagesInFour) {
  dir.write("old", "previous");
  openColoured("a[bc]d");
  ASSERT_EQ(host().edit("^K^Wold<Enter>"), State::Paused);
  EXPECT_EQ(colours(), run('2', "Overwrite old C:\\OLD (Y/N)?"));
  ASSERT_EQ(host().type("n"), State::Paused);
  // The blank after the colon still belongs to the prompt; the answer's colour starts with its
  // first letter.
  EXPECT_EQ(colours(), run('2', "Write block to file: ") + run('1', "old"));
  dir.makeDirectory("sub");
  ASSERT_EQ(host().type("sub<Enter>"), State::Paused);
  EXPECT_EQ(colours(), run('4', "Unable to create C:\\SUB. Press <ESC>"));
  ASSERT_EQ(host().type("<Esc>^U<Esc>^K^Rnope<Enter>"), State::Paused);
  EXPECT_EQ(colours(), run('4', "File C:\\NOPE not found. Press <ESC>"));
  ASSERT_EQ(host().type("<Esc>^U<Esc>^K^D"), State::Finished);
  host().command([&] {
    PrintBlock();
    EXPECT_EQ(colours(), run('2', "Printing"));
  });
}

TEST_F(BlockFiles, ABlockFileNameWithoutExtensionGetsTheDefaultOne) {
  struct Case {
    const char* typed;
    const char* file;
  };
  dir.makeDirectory("d.x");
  // A dot counts only in the last part of the path: d.x\out gets the default extension although
  // its directory has a dot, and out.txt keeps its own.
  for (const Case& c :
       {Case{"out", "out.blk"}, Case{"out.txt", "out.txt"}, Case{"d.x\\out", "d.x/out.blk"}}) {
    open("a[bc]d");
    wa().Settings.DefaultExtension = ".BLK";
    ASSERT_EQ(host().edit(std::string("^K^W") + c.typed + "<Enter>"), State::Paused) << c.typed;
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
      if (entry.is_regular_file()) found.push_back(fs::relative(entry.path(), dir.path()));
    EXPECT_EQ(found, std::vector<std::string>{c.file}) << c.typed;
    for (const std::string& name : found)
      fs::remove(dir / name);
  }
}

// An x taken as a command would enter the text and <Down> would move the cursor, so an unchanged
// text and cursor show that the key did nothing but stop the job. One byte is sent before the
// waiting key takes effect, hence the single a.
TEST_F(BlockFiles, AKeyStopsPrintingAndIsNotTakenAsACommand) {
  for (const char* key : {"x", "<Down>"}) {
    open("abc\r\ndef");
    host().backend().typeAhead(std::string("^K^P") + key);  // pressed before the first byte is out
    ASSERT_EQ(host().edit(), State::Paused) << key;
    EXPECT_EQ(leave(), parseMarked("abc\r\ndef")) << key;
    EXPECT_EQ(printed(), "a") << key;
    std::filesystem::remove(dir / "lpt");
  }
}

}  // namespace
}  // namespace core
