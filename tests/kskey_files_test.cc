// The real kskey program in a directory of its own, answers on standard input: the
// bytes of the key file and the hand-out files, the operator file, the warnings and
// exit codes, and outputs that cannot be written.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "keytool/card.h"
#include "keytool/matrix.h"
#include "tests/kskey_texts.h"
#include "tests/temp_dir.h"
#include "tests/tool_process.h"

namespace keytool {
namespace {

namespace fs = std::filesystem;
using pc::TempDir;

using Outcome = ToolOutcome;

// With standard input and output kept in io, dir holds just what a test put there and what the
// program made of it. That is why tests can compare the whole result of files() with an expected
// map.
class KskeyFilesTest : public ::testing::Test {
 protected:
  TempDir dir;  // the program's current directory
  TempDir io;   // its standard input and output, kept out of its sight

  // Runs kskey with the input on standard input. A file size limit makes writes beyond
  // that many bytes fail, as on a full disk.
  Outcome kskey(const std::string& input, std::vector<std::string> arguments = {},
                rlim_t fileSizeLimit = 0) {
    // The input is written to a file first and the program is started on it, so it meets end of
    // file once the given answers are used up. The default limit of 0 has to mean no limit, as
    // ordinary runs pass it and still write their files.
    io.write("in", input);
    ToolStart start;
    start.directory = dir.path();
    start.input = io / "in";
    start.output = io / "out";
    start.arguments = std::move(arguments);
    start.fileSizeLimit = fileSizeLimit;
    const pid_t pid = StartTool(start);
    // Not an ASSERT, because those macros return without a value and this function must return an
    // Outcome.
    EXPECT_GT(pid, 0) << "cannot start kskey";
    return FinishTool(pid, io / "out");
  }

  // Empties the directory but keeps it, so that one test can run many cases in the same place. It
  // removes whole trees because a case may have put a directory where a file belongs.
  void clear() const {
    for (const auto& entry : fs::directory_iterator(dir.path()))
      fs::remove_all(entry.path());
  }
  // Every file of the directory with its bytes, to show that nothing changed.
  std::map<std::string, std::string> files() const {
    // The map is sorted by name, so two snapshots compare equal whatever order the directory lists
    // its entries in. A directory gets a fixed text, so one that vanishes or turns into a file
    // still makes a difference.
    std::map<std::string, std::string> all;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      std::string name = entry.path().filename().string();
      all[name] = entry.is_regular_file() ? dir.read(name) : "(directory)";
    }
    return all;
  }
};

// The matrix of a .MAT file, checked to be one.
Matrix MatrixOf(const std::string& matFile) {
  Matrix matrix{};
  // A .MAT file is the 100 matrix characters in one line with its CR LF, 102 bytes.
  EXPECT_EQ(matFile.size(), kMatrixSize + 2);
  EXPECT_EQ(matFile.substr(kMatrixSize), "\r\n");
  for (std::size_t k = 0; k < kMatrixSize && k < matFile.size(); ++k) {
    // The byte is printed as a number because a wrong one may be unprintable.
    EXPECT_TRUE(IsMatrixChar(matFile[k])) << "byte " << int(matFile[k]) << " at position " << k;
    matrix[k] = matFile[k];
  }
  return matrix;
}

// Gives the matrix in the form it has inside the key file, so that an expected key file can be put
// together from the matrix read out of OP.MAT.
std::string MatrixText(const Matrix& matrix) {
  return std::string(matrix.begin(), matrix.end());
}

TEST_F(KskeyFilesTest, AMatrixForABAddsItsEntryAndWritesBothHandOutFiles) {
  // One complete entry: callsign line, 100 matrix characters, CR LF, here 6 + 100 + 2 = 108 bytes.
  // The other tests build their key files the same way.
  const std::string earlier = "W1AW\r\n" + std::string(100, 'q') + "\r\n";
  dir.write("KSKEY.CTL", kOperatorOP);
  dir.write("KESTREL.KEY", earlier);
  Outcome run = kskey("", {"AB"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.output, kBanner + kWritten);

  // The draw differs on each run, so the expected bytes can't be fixed. The matrix is read from
  // OP.MAT, and the key file and the card must both agree with it.
  const Matrix matrix = MatrixOf(dir.read("OP.MAT"));
  const std::string key = dir.read("KESTREL.KEY");
  // The entry for AB is 4 + 100 + 2 = 106 bytes.
  ASSERT_EQ(key.size(), earlier.size() + 106);
  EXPECT_EQ(key, earlier + "AB\r\n" + MatrixText(matrix) + "\r\n");
  EXPECT_EQ(dir.read("OP.LST"), CardBytes("OP", matrix));
  // The hand-out files are new here and get 0600, while the key file was made beforehand by the
  // test.
  EXPECT_EQ(pc::modeOf(dir / "OP.MAT"), 0600u);
  EXPECT_EQ(pc::modeOf(dir / "OP.LST"), 0600u);
  EXPECT_EQ(pc::modeOf(dir / "KESTREL.KEY"), 0644u) << "an existing key file keeps its mode";
}

TEST_F(KskeyFilesTest, TheEntryStartsAtAClosing1AhAmongTheLast128BytesOnALineOfItsOwn) {
  const std::string entry = "W1AW\r\n" + std::string(100, 'q') + "\r\n";
  struct Case {
    const char* what;
    std::string before;
    std::size_t kept;  // bytes of the old file the new entry follows
    bool lineEnd;      // whether a CR LF comes between them
  };
  // These two sit on either side of the limit. With 127 bytes after it the 1Ah is the 128th byte
  // from the end and still counts; with 128 it is the 129th and is kept as ordinary data.
  const std::string tail127(127, 'z'), tail128(128, 'z');
  // The kept part ends just before the first 1Ah found among the last 128 bytes, or at the end of
  // the file when there is none. A CR LF is added when that part is not empty and doesn't already
  // end in one; a lone CR or a lone LF is not enough. For "128 bytes after it" all 108 + 1 + 128 =
  // 237 bytes stay and a CR LF follows.
  for (const Case& c : {
           Case{"one closing 1Ah", entry + "\x1A", entry.size(), false},
           Case{"only a 1Ah", "\x1A", 0, false},
           Case{"an empty file", "", 0, false},
           Case{"the first of two", entry + "\x1A\x1A", entry.size(), false},
           Case{"127 bytes after it", entry + "\x1A" + tail127, entry.size(), false},
           Case{"128 bytes after it", entry + "\x1A" + tail128, entry.size() + 1 + 128, true},
           Case{"no 1Ah", entry, entry.size(), false},
           Case{"a last line without its end", entry + "K1XYZ", entry.size() + 5, true},
           Case{"a line end cut off before the 1Ah", entry + "K1XYZ\x1A", entry.size() + 5, true},
           Case{"a single byte", "K", 1, true},
           Case{"a carriage return alone", entry + "K1XYZ\r", entry.size() + 6, true},
           Case{"a line feed alone", entry + "K1XYZ\n", entry.size() + 6, true},
       }) {
    SCOPED_TRACE(c.what);
    dir.write("KSKEY.CTL", kOperatorOP);
    dir.write("KESTREL.KEY", c.before);
    ASSERT_EQ(kskey("", {"AB"}).code, 0);
    const std::string key = dir.read("KESTREL.KEY");
    // Expected are the kept bytes, the CR LF if one is needed, and then the entry with the matrix
    // this run wrote to OP.MAT.
    EXPECT_EQ(key, c.before.substr(0, c.kept) + (c.lineEnd ? "\r\n" : "") + "AB\r\n" +
                       MatrixText(MatrixOf(dir.read("OP.MAT"))) + "\r\n");
  }
}

TEST_F(KskeyFilesTest, AnEntryAfterALineWithoutItsEndIsFoundByTheNextRun) {
  // The last line has no CR LF. Appending directly would give the line "K1XYZAB", and a later
  // search for AB would miss its own entry.
  const std::string glued = "W1AW\r\n" + std::string(100, 'q') + "\r\nK1XYZ";
  dir.write("KSKEY.CTL", kOperatorOP);
  dir.write("KESTREL.KEY", glued);
  ASSERT_EQ(kskey("", {"AB"}).code, 0);
  const Outcome again = kskey("", {"AB"});
  // Code 20 is the proof that the second run found AB as a line in the key file.
  EXPECT_EQ(again.code, 20);
  EXPECT_EQ(again.output, kBanner + Warning(20, "AB Already exist in KESTREL.KEY"));
  EXPECT_EQ(kskey("", {"K1XYZ"}).code, 20) << "the kept line is still one of its own";
}

// The callsign is no secret: the operator file follows the umask, the key files do not.
TEST_F(KskeyFilesTest, ANewKeyFileAndTheHandOutFilesAreTheOwnersOnly) {
  // Starting each round with an empty directory matters, because an existing key file keeps its
  // mode and would hide what a new one gets.
  for (mode_t mask : {022, 027, 077}) {
    clear();
    // The program inherits the umask from the test process. It is set just for the run and put
    // back before the first check, so a failing assertion can't leave it changed for later tests.
    const mode_t before = ::umask(mask);
    const Outcome run = kskey("OP\n", {"AB"});
    ::umask(before);
    ASSERT_EQ(run.code, 0) << run.output;
    for (const char* name : {"KESTREL.KEY", "OP.MAT", "OP.LST"})
      EXPECT_EQ(pc::modeOf(dir / name), 0600u) << name << " under umask " << mask;
    // The operator file gets the usual 0666 less the mask: 0644 under 022, 0640 under 027 and 0600
    // under 077.
    EXPECT_EQ(pc::modeOf(dir / "KSKEY.CTL"), 0666u & ~mask) << "umask " << mask;
    // With no earlier entry the new key file is the 106 bytes for AB alone.
    EXPECT_EQ(dir.read("KESTREL.KEY").size(), 106u);
  }
}

// What the manual page and the README say of the files' permissions is what kskey does.
TEST(KskeyDocuments, SayTheKeyFilesAreOwnerOnlyAndTheOperatorFileFollowsTheUmask) {
  for (const char* document : {"/man/kskey.1", "/README.md"}) {
    std::ifstream in(std::string(KESTREL_SOURCE_DIR) + document);
    ASSERT_TRUE(in) << document;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Line ends become blanks so that a phrase wrapped over two lines of the document is still
    // found.
    for (auto& c : text)
      if (c == '\n') c = ' ';
    // Either wording would claim owner-only access for everything the program creates, which is
    // untrue of KSKEY.CTL under a umask such as 022.
    EXPECT_EQ(text.find("creates can be read by their owner only"), std::string::npos) << document;
    EXPECT_EQ(text.find("creates are readable by their owner only"), std::string::npos) << document;
    const auto ownerOnly = text.find("owner only");
    ASSERT_NE(ownerOnly, std::string::npos) << document;
    // Looks at up to 200 characters before the phrase and about as many from it onward. Close to
    // the start of the text the window begins at 0, as the subtraction would otherwise wrap
    // around. Rewording a document can move a name out of this window and fail the test.
    const std::string sentence = text.substr(ownerOnly > 200 ? ownerOnly - 200 : 0, 400);
    for (const char* name : {"KESTREL.KEY", "MAT", "LST", "KSKEY.CTL", "umask"})
      EXPECT_NE(sentence.find(name), std::string::npos)
          << document << " near \"owner only\": " << name;
  }
}

TEST_F(KskeyFilesTest, ASixLetterOperatorsCardHas25LinesOf46WithTheRowLabels) {
  // The operator record is a length byte followed by six characters, so a six-letter callsign
  // fills it with no padding.
  dir.write("KSKEY.CTL", std::string("\x06KE7ABC", 7));
  ASSERT_EQ(kskey("AB\n").code, 0);
  const std::string card = dir.read("KE7ABC.LST");
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = card.find("\r\n", start)) != std::string::npos;
       start = end + 2)
    lines.push_back(card.substr(start, end - start));
  // Ends the test on a wrong count, because the lines are indexed below up to number 23.
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(card.size(), 25u * 48);
  for (const std::string& line : lines)
    EXPECT_EQ(line.size(), 46u);
  EXPECT_EQ(lines[1], "\xB3    PassWord for: KE7ABC" + std::string(20, ' ') + "\xB3");
  const Matrix matrix = MatrixOf(dir.read("KE7ABC.MAT"));
  for (std::size_t row = 0; row < 10; ++row) {
    const std::string& line = lines[5 + 2 * row];
    // The label takes six bytes: border, blank, two digits, blank, double bar. The cells follow at
    // four bytes each, so column 9 starts at 6 + 36 = 42 and ends with the line at 46.
    EXPECT_EQ(line.substr(0, 6), "\xB3 " + std::string(1, char('0' + row)) + "0 \xBA");
    for (std::size_t column = 0; column < 10; ++column)
      EXPECT_EQ(line.substr(6 + 4 * column, 4),
                (std::string{' ', matrix[row * 10 + column], ' ', '\xB3'}));
  }
  EXPECT_EQ(card, CardBytes("KE7ABC", matrix));
}

TEST_F(KskeyFilesTest, ALongTypedOperatorNamesTheFilesInFullOnlyOnTheFirstRun) {
  // The typed callsign names this run's files at its full seven letters, but the record has room
  // for six. The next run knows only the stored SEVENO and so writes to different file names.
  Outcome first = kskey("sevenop\nab\n");
  EXPECT_EQ(first.code, 0);
  EXPECT_EQ(first.output, kBanner + kAskOperator + kAskUser + kWritten);
  EXPECT_EQ(dir.read("KSKEY.CTL"), std::string("\x06SEVENO", 7));
  const std::string firstCard = dir.read("SEVENOP.LST");
  EXPECT_EQ(firstCard, CardBytes("SEVENOP", MatrixOf(dir.read("SEVENOP.MAT"))));
  // Seven letters and 19 blanks fill the 26 columns of the callsign field.
  EXPECT_NE(firstCard.find("PassWord for: SEVENOP" + std::string(19, ' ') + "\xB3"),
            std::string::npos);

  Outcome second = kskey("cd\n");
  EXPECT_EQ(second.code, 0);
  EXPECT_EQ(second.output, kBanner + kAskUser + kWritten);
  EXPECT_EQ(dir.read("SEVENO.LST"), CardBytes("SEVENO", MatrixOf(dir.read("SEVENO.MAT"))));
  EXPECT_EQ(dir.read("SEVENOP.LST"), firstCard) << "the first run's files are not touched again";
}

TEST_F(KskeyFilesTest, CallsignsAreStoredAndComparedInUpperCase) {
  ASSERT_EQ(kskey("op\nab\n").code, 0);
  EXPECT_EQ(dir.read("KSKEY.CTL").substr(0, 3), "\x02OP");
  EXPECT_EQ(dir.read("KESTREL.KEY").substr(0, 4), "AB\r\n");
  // The argument differs in case from both the stored entry and the earlier input, and the warning
  // shows it in capitals.
  Outcome again = kskey("", {"aB"});
  EXPECT_EQ(again.code, 20);
  EXPECT_EQ(again.output, kBanner + Warning(20, "AB Already exist in KESTREL.KEY"));

  // Here the lower case is in the file itself, so the comparison has to ignore the case of the
  // stored line as well as that of the argument.
  dir.write("KESTREL.KEY", "w1aw\r\n" + std::string(100, 'q') + "\r\n");  // typed in by hand
  EXPECT_EQ(kskey("", {"W1AW"}).code, 20);
}

TEST_F(KskeyFilesTest, ASevenCharacterUserCanBeIssuedTwiceAndTheHandOutFilesHoldTheLatest) {
  dir.write("KSKEY.CTL", kOperatorOP);
  // Unlike a short callsign such as AB, one of seven characters is not refused with code 20 the
  // second time. The key file then holds two entries of 9 + 100 + 2 = 111 bytes, oldest first,
  // while OP.MAT and OP.LST are overwritten.
  ASSERT_EQ(kskey("", {"ABCDEFG"}).code, 0);
  const std::string firstMatrix = MatrixText(MatrixOf(dir.read("OP.MAT")));
  // The second request is typed instead of given as an argument, so both ways in are covered.
  ASSERT_EQ(kskey("ABCDEFG\n").code, 0);
  const Matrix second = MatrixOf(dir.read("OP.MAT"));
  EXPECT_EQ(dir.read("KESTREL.KEY"),
            "ABCDEFG\r\n" + firstMatrix + "\r\nABCDEFG\r\n" + MatrixText(second) + "\r\n");
  EXPECT_EQ(dir.read("OP.LST"), CardBytes("OP", second));
  // Two draws of 100 characters out of 62 agree so rarely that equality would mean the matrix was
  // not drawn afresh.
  EXPECT_NE(firstMatrix, MatrixText(second));
}

TEST_F(KskeyFilesTest, RefusalsWarnAndLeaveEveryFileAsItWas) {
  const std::string knownKey = "AB\r\n" + std::string(100, 'q') + "\r\n";
  struct Case {
    const char* what;
    std::string operatorFile;  // none when empty
    std::string input;
    std::vector<std::string> arguments;
    int code;
    std::string output;
  };
  const std::string asked = kBanner + kAskOperator;
  // Several inputs carry a second line such as CD that is never used: the expected output has no
  // question for the user, which shows that the run stopped at the operator. In the stored records
  // the length byte decides, so a 0 followed by six X is an empty callsign. An operator that is no
  // callsign at all ends with 35, one that is merely unfit as a file name with 25.
  for (const Case& c : {
           Case{"empty operator",
                "",
                "\nAB\n",
                {},
                15,
                asked + Warning(15, "Your callsign missing.")},
           Case{"no input at all", "", "", {}, 15, asked + Warning(15, "Your callsign missing.")},
           Case{"stored empty operator",
                std::string("\0XXXXXX", 7),
                "",
                {"AB"},
                15,
                kBanner + Warning(15, "Your callsign missing.")},
           Case{"empty user",
                kOperatorOP,
                "\n",
                {},
                10,
                kBanner + kAskUser + Warning(10, "User callsign missing.")},
           Case{"empty argument",
                kOperatorOP,
                "",
                {""},
                10,
                kBanner + kAskUser + Warning(10, "User callsign missing.")},
           Case{"known user",
                kOperatorOP,
                "",
                {"ab"},
                20,
                kBanner + Warning(20, "AB Already exist in KESTREL.KEY")},
           Case{"a slash",
                "",
                "a/b\nCD\n",
                {},
                25,
                asked + Warning(25, "A/B Not allowed in file names.")},
           Case{"a backslash",
                "",
                "..\\x\nCD\n",
                {},
                25,
                asked + Warning(25, "..\\X Not allowed in file names.")},
           Case{"a drive",
                "",
                "c:op\nCD\n",
                {},
                25,
                asked + Warning(25, "C:OP Not allowed in file names.")},
           Case{"a leading dot",
                "",
                ".op\nCD\n",
                {},
                25,
                asked + Warning(25, ".OP Not allowed in file names.")},
           Case{"a star",
                "",
                "op*\nCD\n",
                {},
                25,
                asked + Warning(25, "OP* Not allowed in file names.")},
           Case{"a blank",
                "",
                "o p\nCD\n",
                {},
                25,
                asked + Warning(25, "O P Not allowed in file names.")},
           Case{"punctuation DOS refuses",
                "",
                "op;<>\nCD\n",
                {},
                25,
                asked + Warning(25, "OP;<> Not allowed in file names.")},
           Case{"a quotation mark",
                "",
                "\"op\nCD\n",
                {},
                25,
                asked + Warning(25, "\"OP Not allowed in file names.")},
           Case{"a control character",
                "",
                "o\tp\nCD\n",
                {},
                35,
                asked + Warning(35, "O\u25CBP Not a callsign.")},
           Case{"a leading dash",
                "",
                "-op\nCD\n",
                {},
                35,
                asked + Warning(35, "-OP Not a callsign.")},
           Case{"a stored star",
                std::string("\x02O*\0\0\0\0", 7),
                "",
                {"CD"},
                25,
                kBanner + Warning(25, "O* Not allowed in file names.")},
           Case{"a stored dot",
                std::string("\x02..\0\0\0\0", 7),
                "",
                {"CD"},
                25,
                kBanner + Warning(25, ".. Not allowed in file names.")},
       }) {
    SCOPED_TRACE(c.what);
    clear();
    if (!c.operatorFile.empty()) dir.write("KSKEY.CTL", c.operatorFile);
    dir.write("KESTREL.KEY", knownKey);
    // Taken after the setup and compared after the run. It also shows that a refused operator was
    // not stored, since a new KSKEY.CTL would appear in the second snapshot.
    const auto before = files();
    Outcome run = kskey(c.input, c.arguments);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(files(), before);
  }
}

TEST_F(KskeyFilesTest, ATypedOperatorIsStoredEvenWhenTheUserIsThenRefused) {
  const std::string knownKey = "AB\r\n" + std::string(100, 'q') + "\r\n";
  struct Case {
    const char* what;
    std::string input;
    int code;
    std::string warning;
  };
  // The operator is written to KSKEY.CTL before the user is checked, so a refusal with 10 or 20
  // leaves that one new file behind. The next run then asks for the user alone.
  for (const Case& c : {Case{"empty user", "op\n\n", 10, "User callsign missing."},
                        Case{"known user", "op\nab\n", 20, "AB Already exist in KESTREL.KEY"}}) {
    SCOPED_TRACE(c.what);
    clear();
    dir.write("KESTREL.KEY", knownKey);
    Outcome run = kskey(c.input);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.output, kBanner + kAskOperator + kAskUser + Warning(c.code, c.warning));
    // Comparing the whole directory also proves that no .MAT or .LST file was begun.
    EXPECT_EQ(files(), (std::map<std::string, std::string>{{"KESTREL.KEY", knownKey},
                                                           {"KSKEY.CTL", kOperatorOP}}));
  }
}

TEST_F(KskeyFilesTest, AnOperatorFileThatCannotBeOpenedForWritingOrHoldsNoRecordMakesTheRunAsk) {
  struct Case {
    const char* what;
    std::string record;
    mode_t mode;
    bool asksLater;  // whether the second run asks too
  };
  // A read-only record is complete, yet it isn't used, and it can't be replaced, so each run asks
  // again. The short and the empty file can be written, so the first answer repairs them and the
  // second run no longer asks. The read-only case depends on an ordinary user account, since root
  // is not held back by mode bits.
  for (const Case& c :
       {Case{"read-only", std::string("\x05OLDOP\0", 7), 0444, true},
        Case{"a short record", "\x05OL", 0644, false}, Case{"an empty file", "", 0644, false}}) {
    SCOPED_TRACE(c.what);
    clear();
    dir.write("KSKEY.CTL", c.record, c.mode);
    Outcome first = kskey("newop\nAB\n");
    EXPECT_EQ(first.code, 0);
    EXPECT_EQ(first.output, kBanner + kAskOperator + kAskUser + kWritten);
    EXPECT_TRUE(fs::exists(dir / "NEWOP.LST")) << "the typed callsign names the files";
    // The record is always seven bytes: the length 5, NEWOP and one zero byte as padding.
    EXPECT_EQ(dir.read("KSKEY.CTL"), c.asksLater ? c.record : std::string("\x05NEWOP\0", 7));
    // When the operator is known by now, the first line, "again", answers the question for the
    // user instead, and the files are still named after NEWOP.
    Outcome second = kskey("again\nCD\n");
    EXPECT_EQ(second.code, 0);
    EXPECT_EQ(second.output, kBanner + (c.asksLater ? kAskOperator : "") + kAskUser + kWritten);
    EXPECT_TRUE(fs::exists(dir / (c.asksLater ? "AGAIN.LST" : "NEWOP.LST")));
  }
  // For comparison, a run with no operator file at all: it asks in the same way and creates the
  // record.
  clear();
  Outcome missing = kskey("op\nAB\n");
  EXPECT_EQ(missing.output, kBanner + kAskOperator + kAskUser + kWritten);
  EXPECT_EQ(dir.read("KSKEY.CTL"), kOperatorOP);
}

TEST_F(KskeyFilesTest, AnOutputThatCannotBeOpenedStopsTheRunWithNothingWritten) {
  const std::string oldKey = "W1AW\r\n" + std::string(100, 'q') + "\r\n\x1A";
  struct Case {
    const char* what;
    // A plain function pointer takes lambdas that capture nothing, so the directory and the old
    // key file are passed in as arguments.
    void (*setUp)(const TempDir&, const std::string& oldKey);
    const char* failed;
  };
  // Each case blocks one output and leaves the others usable. That nothing changes shows the
  // outputs are all opened before the first byte is written or an old file is emptied. Where a
  // case starts without KESTREL.KEY, none may be left behind either.
  for (const Case& c : {
           Case{"a read-only key file",
                [](const TempDir&d, const std::string&key) {
                  d.write("KESTREL.KEY", key, 0444);
                  d.write("OP.MAT", "old matrix", 0600);
                  d.write("OP.LST", "old card", 0600);
                },
                "KESTREL.KEY"},
           Case{"a read-only card file",
                [](const TempDir&d, const std::string&) {
                  d.write("OP.MAT", "old matrix", 0600);
                  d.write("OP.LST", "old card", 0444);
                },
                "OP.LST"},
           Case{"a directory where the card goes",
                [](const TempDir&d, const std::string&key) {
                  d.write("KESTREL.KEY", key);
                  d.makeDirectory("OP.LST");
                },
                "OP.LST"},
           Case{"a directory that takes no new files",
                [](const TempDir&d, const std::string&) {
                  d.write("OP.MAT", "old matrix", 0600);
                  d.write("OP.LST", "old card", 0600);
                  ::chmod(d.path().c_str(), 0555);
                },
                "KESTREL.KEY"},
       }) {
    SCOPED_TRACE(c.what);
    ::chmod(dir.path().c_str(), 0755);
    // Emptying the directory needs write permission on it, which the last case takes away, so the
    // mode is restored first.
    clear();
    dir.write("KSKEY.CTL", kOperatorOP);
    // Runs after KSKEY.CTL is in place, because one setup ends by making the directory unwritable.
    c.setUp(dir, oldKey);
    const auto before = files();
    Outcome run = kskey("", {"AB"});
    EXPECT_EQ(run.code, 30);
    // The usual closing text is printed before the outputs are opened, so it precedes the warning
    // even in a run that fails.
    EXPECT_EQ(run.output, kBanner + kWritten + Warning(30, std::string("Cannot open ") + c.failed));
    EXPECT_EQ(files(), before);
  }
  ::chmod(dir.path().c_str(), 0755);
}

TEST_F(KskeyFilesTest, AFailedWriteStopsTheRunAndTakesTheEntryBack) {
  // Writes end at 1000 bytes: a longer key file takes no entry, and the 1200-byte card
  // does not fit.
  constexpr rlim_t kLimit = 1000;
  // At 1100 bytes the file already lies beyond the limit, so even the first byte of an entry
  // fails, although opening the file works.
  const std::string fullKey(kLimit + 100, 'q');
  dir.write("KSKEY.CTL", kOperatorOP);
  dir.write("KESTREL.KEY", fullKey);
  dir.write("OP.MAT", "old matrix", 0600);
  dir.write("OP.LST", "old card", 0600);
  Outcome keyFull = kskey("", {"AB"}, kLimit);
  EXPECT_EQ(keyFull.code, 30);
  EXPECT_EQ(keyFull.output, kBanner + kWritten + Warning(30, "Cannot write KESTREL.KEY"));
  // The key file is written first, so its failure leaves the old matrix and card as they were.
  EXPECT_EQ(dir.read("KESTREL.KEY"), fullKey);
  EXPECT_EQ(dir.read("OP.MAT"), "old matrix");
  EXPECT_EQ(dir.read("OP.LST"), "old card");

  // An entry without its card would stop the user from ever being issued one, so a
  // card that fails takes the entry back, and leaves no matrix without a card.
  const std::string earlier = "W1AW\r\n" + std::string(100, 'q') + "\r\n\x1A";
  // This time the entry fits: it replaces the 1Ah, giving 108 + 106 = 214 bytes, and the 102 bytes
  // of the matrix fit too. Just the 1200-byte card goes over the limit.
  dir.write("KESTREL.KEY", earlier);
  Outcome cardFull = kskey("", {"AB"}, kLimit);
  EXPECT_EQ(cardFull.code, 30);
  EXPECT_EQ(cardFull.output, kBanner + kWritten + Warning(30, "Cannot write OP.LST"));
  EXPECT_EQ(dir.read("KESTREL.KEY"), earlier) << "the closing 1Ah is back too";
  // The hand-out files existed before the run, so they are left empty and not removed, and their
  // old contents are gone.
  EXPECT_EQ(dir.read("OP.MAT"), "");
  EXPECT_EQ(dir.read("OP.LST"), "");

  // With all three outputs missing, the same card failure must remove the files and not merely
  // empty them.
  fs::remove(dir / "KESTREL.KEY");
  fs::remove(dir / "OP.MAT");
  fs::remove(dir / "OP.LST");
  EXPECT_EQ(kskey("", {"AB"}, kLimit).code, 30);
  EXPECT_EQ(files(), (std::map<std::string, std::string>{{"KSKEY.CTL", kOperatorOP}}))
      << "the files this run made are gone again";
  // A leftover entry for AB would make this run end with 20, so code 0 confirms that it was taken
  // back.
  EXPECT_EQ(kskey("", {"AB"}).code, 0) << "the user can be issued a matrix once there is room";
}

}  // namespace
}  // namespace keytool
