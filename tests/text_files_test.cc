// Texts saved as they came: Unix text in UTF-8 or as bytes and DOS text, each loaded,
// edited and saved by the editor, and the command line's choice of convention.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "tests/editor_session.h"
#include "tests/hex_dump.h"
#include "tests/scoped_env.h"

namespace editor {
namespace {

using pc::hexDump;
using State = EditorSession::State;

// The first member says whether the locale is UTF-8; the empty second one leaves the convention to
// the file, where a LineEnds value would force it as --dos or --unix does.
constexpr TextOptions kUtf8Locale{true, {}};

// A UTF-8 file whose fifth line is the one edited; the cursor visits the first line (it
// starts there) and the last (^Q^C), whose contents have no trailing blanks.
const std::string kUtf8Lines[] = {
    "caf\xC3\xA9 au lait",                         // é
    "\xC2\xBD cup  ",                              // ½, trailing blanks
    "\tindented by a tab",                         // a tab
    "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 box  ",  // ┌─┐, trailing blanks
    "edit me   ",                                  // edited
    "last \xE2\x95\x91 line without a line end",   // ║
};

// Puts an LF after each line and then takes the last one off, so the final line has no line end.
// The list must not be empty: pop_back on an empty string is undefined.
std::string joined(std::initializer_list<std::string> lines) {
  std::string out;
  for (const auto& line : lines)
    out += line + "\n";
  out.pop_back();
  return out;
}

// Has to stay below kUtf8Lines: both are built at run time, and within one source file that
// happens from top to bottom.
const std::string kUtf8File = joined(
    {kUtf8Lines[0], kUtf8Lines[1], kUtf8Lines[2], kUtf8Lines[3], kUtf8Lines[4], kUtf8Lines[5]});

TEST(UnixText, AnEditedUtf8FileKeepsEveryLineTheCursorDidNotVisit) {
  EditorSession s(3, kUtf8Locale);
  s.dir().write("t.txt", kUtf8File);
  ASSERT_EQ(s.start("t.txt"), State::Paused);
  // Row 0 is not part of the text, so text line n is looked for on row n.
  EXPECT_EQ(s.trimmed(1), "café au lait");
  EXPECT_EQ(s.trimmed(2), "½ cup");
  EXPECT_EQ(s.trimmed(4), "┌─┐ box");
  EXPECT_TRUE(bottomRowMessages(s).empty()) << "no note for a text of PC characters";
  // ^Q^C goes to the end of the text, Up and Home to the start of the fifth line, and ^K^D saves
  // and leaves. The fifth line loses its three trailing blanks because it was visited; the second
  // and fourth were passed over and must keep theirs.
  ASSERT_EQ(s.type("^Q^C<Up><Home>é^K^D"), State::Finished);
  const std::string saved = s.dir().read("t.txt");
  // The literal is split after \xA9 because a hex escape takes in all hex digits that follow, and
  // the "e" of "edit" is one.
  EXPECT_EQ(hexDump(saved),
            hexDump(joined({kUtf8Lines[0], kUtf8Lines[1], kUtf8Lines[2], kUtf8Lines[3],
                            "\xC3\xA9"
                            "edit me",
                            kUtf8Lines[5]})));
  EXPECT_EQ(saved.find_first_of("\r\x1A"), std::string::npos);
  // The backup holds the file as it was before the save, byte for byte.
  EXPECT_EQ(s.dir().read("t.bak"), kUtf8File);
}

// With no keys the cursor stays on the first line, which has no trailing blanks, so nothing
// changes. Two Downs pass through the second line, which turns from "½ cup  " into "½ cup"; the
// fourth and fifth are not reached and keep their blanks.
TEST(UnixText, SavedUneditedTheFileLosesOnlyTheTrailingBlanksOfVisitedLines) {
  struct Case {
    const char* keys;
    std::string saved;
  } cases[] = {
      {"", kUtf8File},
      {"<Down><Down>", joined({kUtf8Lines[0], "\xC2\xBD cup", kUtf8Lines[2], kUtf8Lines[3],
                               kUtf8Lines[4], kUtf8Lines[5]})},
  };
  for (const auto& c : cases) {
    EditorSession s(3, kUtf8Locale);
    s.dir().write("t.txt", kUtf8File);
    ASSERT_EQ(s.start("t.txt", std::string(c.keys) + "^K^D"), State::Finished) << c.keys;
    EXPECT_EQ(hexDump(s.dir().read("t.txt")), hexDump(c.saved)) << c.keys;
  }
}

// The Latin-1 file is not valid UTF-8. The other one is, but its curly quote has no PC character,
// and one such character makes the whole file bytes: its é stays C3 A9 instead of becoming 82h.
TEST(UnixText, FilesOfOtherCharactersAreEditedAsBytesWithANote) {
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"Latin-1", "caf\xE9 cr\xE8me\nsecond \xB0 line\n"},
      {"UTF-8 with a curly quote", "it\xE2\x80\x99s caf\xC3\xA9\nsecond line\n"},
  };
  for (const auto& c : cases) {
    EditorSession s(3, kUtf8Locale);
    s.dir().write("t.txt", c.file);
    ASSERT_EQ(s.start("t.txt", "x^K^D"), State::Finished) << c.what;
    EXPECT_EQ(bottomRowMessages(s),
              (std::vector<std::pair<std::string, uint32_t>>{
                  {"Not all characters are PC characters: edited as bytes", 1000}}))
        << c.what;
    // The x typed at the start is the sole difference, so neither line ends nor high bytes were
    // converted on the way.
    EXPECT_EQ(hexDump(s.dir().read("t.txt")), hexDump("x" + c.file)) << c.what;
  }
}

// The é in the file stays the two bytes C3 A9, while the typed é goes in as its PC code 82h and is
// saved as that one byte. The saved file therefore holds both forms.
TEST(UnixText, WithoutAUtf8LocaleUtf8IsEditedAsBytesWithoutANote) {
  EditorSession s;
  s.dir().write("t.txt", "caf\xC3\xA9\n");
  ASSERT_EQ(s.start("t.txt", "é^K^D"), State::Finished);
  EXPECT_TRUE(bottomRowMessages(s).empty());
  EXPECT_EQ(hexDump(s.dir().read("t.txt")), hexDump("\x82"
                                                    "caf\xC3\xA9\n"));
}

TEST(UnixText, TypedPcCharactersAreSavedInUtf8) {
  struct Case {
    const char* keys;
    std::string saved;
  } cases[] = {
      {"é", "\xC3\xA9"},
      {"ü", "\xC3\xBC"},
      {"ß½°±", "\xC3\x9F\xC2\xBD\xC2\xB0\xC2\xB1"},
      {"╔═╗", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},
  };
  for (const auto& c : cases) {
    EditorSession s(3, kUtf8Locale);
    // The file exists with a single LF, so what is typed lands before that LF and the saved text
    // ends in it.
    s.dir().write("t.txt", "\n");
    ASSERT_EQ(s.start("t.txt", std::string(c.keys) + "^K^D"), State::Finished) << c.keys;
    EXPECT_EQ(hexDump(s.dir().read("t.txt")), hexDump(c.saved + "\n")) << c.keys;
  }
}

// A CR or a closing 1Ah makes a file DOS text even when its lines end in LF, and it is saved with
// one 1Ah at the end. In the last case the 1Ah ends the text, so "junk" is dropped; the cursor's
// line gets CR LF while the unvisited "cd" keeps its LF.
TEST(DosText, IsSavedAsToday) {
  struct Case {
    const char* what;
    std::string file, keys, saved;
  } cases[] = {
      {"CR LF and 1Ah", "ab\r\n\x82 cd\r\n\x1A", "x", "xab\r\n\x82 cd\r\n\x1A"},
      {"CR LF without 1Ah", "ab\r\ncd", "<Down>x", "ab\r\nxcd\x1A"},
      {"a single CR among LF lines", "a\nb\rc\nd  \n", "<Down><Down><Down>",
       "a\r\nb\rc\nd\r\n\x1A"},
      {"a 1Ah in the last 512 bytes", "ab\ncd\n\x1Ajunk", "", "ab\r\ncd\n\x1A"},
  };
  for (const auto& c : cases) {
    EditorSession s(3, kUtf8Locale);
    s.dir().write("t.txt", c.file);
    ASSERT_EQ(s.start("t.txt", c.keys + "^K^D"), State::Finished) << c.what;
    // A lone 82h is not valid UTF-8, yet DOS text brings no note even in a UTF-8 locale.
    EXPECT_TRUE(bottomRowMessages(s).empty()) << c.what;
    EXPECT_EQ(hexDump(s.dir().read("t.txt")), hexDump(c.saved)) << c.what;
  }
}

// A forced convention converts characters as well as line ends: --unix turns 82h into C3 A9 and
// drops the 1Ah, and --dos does the reverse. Without a UTF-8 locale --unix changes the line ends
// and leaves 82h alone. The Latin-1 file has no characters to convert, so E9 stays E9 under --dos.
TEST(TextConventionChoice, NewFilesAreUnixTextAndTheCommandLineDecidesOtherwise) {
  struct Case {
    const char* what;
    TextOptions options;
    std::optional<std::string> file;
    std::string keys, saved;
  } cases[] = {
      {"a new file", kUtf8Locale, std::nullopt, "é<Enter>x", "\xC3\xA9\nx"},
      {"a new file, no UTF-8 locale", {}, std::nullopt, "é<Enter>x", "\x82\nx"},
      {"--dos on a new file",
       {true, pc::LineEnds::Dos},
       std::nullopt,
       "é<Enter>x",
       "\x82\r\nx\x1A"},
      {"--unix on a DOS file",
       {true, pc::LineEnds::Unix},
       "caf\x82\r\nx\r\n\x1A",
       "",
       "caf\xC3\xA9\nx\n"},
      {"--unix on a DOS file, no UTF-8 locale",
       {false, pc::LineEnds::Unix},
       "caf\x82\r\nx\r\n",
       "",
       "caf\x82\nx\n"},
      {"--dos on a UTF-8 file",
       {true, pc::LineEnds::Dos},
       "caf\xC3\xA9\nx\n",
       "",
       "caf\x82\r\nx\r\n\x1A"},
      {"--dos on a Latin-1 file", {true, pc::LineEnds::Dos}, "caf\xE9\n", "", "caf\xE9\r\n\x1A"},
      {"--unix on a Unix file", {true, pc::LineEnds::Unix}, "caf\xC3\xA9\n", "", "caf\xC3\xA9\n"},
      {"--dos on a DOS file", {true, pc::LineEnds::Dos}, "a\r\n", "", "a\r\n\x1A"},
  };
  for (const auto& c : cases) {
    EditorSession s(3, c.options);
    // With no file given none is written, so the editor starts on a name that does not exist yet.
    if (c.file) s.dir().write("t.txt", *c.file);
    ASSERT_EQ(s.start("t.txt", c.keys + "^K^D"), State::Finished) << c.what;
    EXPECT_EQ(hexDump(s.dir().read("t.txt")), hexDump(c.saved)) << c.what;
  }
}

// A Unix file of lines that loads as a text of textSize bytes: each LF becomes CR LF.
std::string unixFileOfTextSize(std::size_t textSize) {
  // A line is 58 x and an LF, 59 bytes in the file and 60 once loaded. For 63,978 this gives 1,064
  // lines and a tail of 138 y, a file of 62,914 bytes. textSize must be at least 100, or the
  // unsigned subtraction wraps around.
  std::size_t lines = (textSize - 100) / 60;
  std::string file;
  for (std::size_t i = 0; i < lines; ++i)
    file += std::string(58, 'x') + "\n";
  return file + std::string(textSize - 60 * lines, 'y');
}

TEST(UnixText, TheTextLimitHoldsForTheTextAsLoaded) {
  // This comes to 63,978 bytes. The accents file is 101,000 bytes long but 52,000 as text, so a
  // check of the file's size would wrongly refuse it.
  const std::size_t limit = 65504 - 1526;
  std::string accents;  // 101 bytes of the file, 52 of the text per line
  for (int line = 0; line < 1000; ++line) {
    for (int i = 0; i < 50; ++i)
      accents += "\xC3\xA9";
    accents += "\n";
  }
  ASSERT_GT(accents.size(), limit);
  struct Case {
    const char* what;
    std::string file;
    bool loads;
  } cases[] = {
      {"exactly the limit", unixFileOfTextSize(limit), true},
      {"one byte more", unixFileOfTextSize(limit + 1), false},
      {"a UTF-8 file larger than the limit", accents, true},
  };
  for (const auto& c : cases) {
    EditorSession s(3, kUtf8Locale);
    s.dir().write("t.txt", c.file);
    // A text that is too large ends the session at once, before any key is typed; one that fits
    // waits for keys.
    ASSERT_EQ(s.start("t.txt"), c.loads ? State::Paused : State::Finished) << c.what;
    if (!c.loads) {
      // Shows that the growth of LF to CR LF causes the refusal: the file has 62,915 bytes, under
      // the limit, and its text 63,979.
      EXPECT_LE(c.file.size(), limit) << "the file itself would fit";
      EXPECT_EQ(
          bottomRowMessages(s),
          (std::vector<std::pair<std::string, uint32_t>>{{"Insufficient text buffer size", 1000}}))
          << c.what;
      EXPECT_EQ(s.dir().read("t.txt"), c.file) << c.what;
      continue;
    }
    ASSERT_EQ(s.type("^K^D"), State::Finished) << c.what;
    EXPECT_EQ(s.dir().read("t.txt"), c.file) << c.what;
  }
}

// A printer file of the test's own, named before the PC that reads the name is made.
class PrinterFile {
 public:
  std::string printed() const { return dir_.read("lpt"); }

 private:
  // Must stay above printer_, whose initializer takes its path from here. Members are made in the
  // order they are declared and destroyed in reverse.
  pc::TempDir dir_;
  pc::ScopedEnv printer_{"KESTREL_PRINTER", (dir_ / "lpt").c_str()};
};

// Block files and printing follow the text's convention; a block file read in is taken
// by its own.
TEST(TextConventionOfBlocks, ABlockIsWrittenInTheTextsConvention) {
  struct Case {
    const char* what;
    std::string text, keys, blockFile;
  } cases[] = {
      {"a block of a UTF-8 text is written in UTF-8 with LF and no 1Ah",
       "caf\xC3\xA9\n\xC2\xBD cup\nthird\n", "^K^B<Down><Down>^K^K^K^Wb.txt<Enter>^K^Q",
       "caf\xC3\xA9\n\xC2\xBD cup\n"},
      {"a block of a text of bytes is written with LF", "caf\xE9\nb\n",
       "^K^B<Down>^K^K^K^Wb.txt<Enter>^K^Q", "caf\xE9\n"},
      {"a block of a DOS text is written as it is, with its 1Ah", "ab\r\ncd\r\nef\r\n",
       "^K^B<Down><Down>^K^K^K^Wb.txt<Enter>^K^Q", "ab\r\ncd\r\n\x1A"},
  };
  for (const auto& c : cases) {
    EditorSession s(3, kUtf8Locale);
    s.dir().write("t.txt", c.text);
    ASSERT_EQ(s.start("t.txt", c.keys), State::Finished) << c.what;
    EXPECT_EQ(hexDump(s.dir().read("b.txt")), hexDump(c.blockFile)) << c.what;
    EXPECT_EQ(s.dir().read("t.txt"), c.text) << c.what;
  }
}

// Two conversions meet here: the file's form into the text's when read, then the text's convention
// when saved. Byte E9 read into a UTF-8 text is taken as the PC character Θ and so comes out as CE
// 98, not as é.
TEST(TextConventionOfBlocks, AFileReadInIsTakenByItsOwnConvention) {
  struct Case {
    const char* what;
    std::string text, blockFile, saved;
  } cases[] = {
      {"a Unix file into a DOS text gets CR LF", "ab\r\ncd\r\n", "x\ny\n",
       "x\r\ny\r\nab\r\ncd\r\n\x1A"},
      {"a UTF-8 file into a DOS text stays bytes", "ab\r\n", "\xC3\xA9\n",
       "\xC3\xA9\r\nab\r\n\x1A"},
      {"a UTF-8 file into a UTF-8 text", "ab\n", "\xC3\xA9\xC2\xBD\n", "\xC3\xA9\xC2\xBD\nab\n"},
      {"a DOS file into a UTF-8 text", "ab\n", "x\r\n\x82\r\n\x1A", "x\n\xC3\xA9\nab\n"},
      {"a Latin-1 file into a UTF-8 text: its bytes are PC characters", "ab\n", "\xE9\n",
       "\xCE\x98\nab\n"},
  };
  for (const auto& c : cases) {
    EditorSession s(3, kUtf8Locale);
    s.dir().write("t.txt", c.text);
    s.dir().write("in.txt", c.blockFile);
    ASSERT_EQ(s.start("t.txt", "^K^Rin.txt<Enter>^K^D"), State::Finished) << c.what;
    EXPECT_EQ(hexDump(s.dir().read("t.txt")), hexDump(c.saved)) << c.what;
  }
}

TEST(TextConventionOfBlocks, AUnixFileThatGrowsPastTheRoomIsRefused) {
  // About 920 bytes of room for a block (500 of the free space stay free); the file's 880
  // bytes would fit, the 960 they grow to do not.
  const std::size_t limit = 65504 - 1526;
  // The text takes 62,556 bytes once loaded, which leaves the 920 named above between the 880
  // bytes of the file and the 960 of its converted form.
  const std::string text = unixFileOfTextSize(limit - 500 - 2 - 920);
  std::string lines;
  for (int i = 0; i < 80; ++i)
    lines += std::string(10, 'z') + "\n";
  EditorSession s(3, kUtf8Locale);
  s.dir().write("t.txt", text);
  s.dir().write("in.txt", lines);
  ASSERT_EQ(s.start("t.txt", "^K^Rin.txt<Enter>"), State::Paused);
  EXPECT_EQ(s.trimmed(0), "ERROR: Out of space. Press <ESC>");
  ASSERT_EQ(s.type("<Esc>^K^D"), State::Finished);
  // The refused read left nothing behind: after Esc the text is saved as it was, with no part of
  // the block in it.
  EXPECT_EQ(s.dir().read("t.txt"), text);
}

// Files may grow to this many bytes; a write past it fails after the bytes that fit.
class FileSizeLimit {
 public:
  // The limit holds for the whole process and for every file it writes, so an object of this class
  // should live no longer than the write under test.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // By default this signal ends the process; ignored, it lets the write return an error that the
    // editor can report.
    oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    // The hard limit stays as it was, because a process without privileges could not raise it
    // again in the destructor.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit goes back before the signal's old handling does; in the other order a write in
  // between could still kill the process.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldSignal_);
  }

 private:
  rlimit old_{};
  void (*oldSignal_)(int);
};

TEST(TextConventionOfBlocks, AShortWriteOfAUnixBlockIsADiskFull) {
  EditorSession s(3, kUtf8Locale);
  s.dir().write("t.txt", "caf\xC3\xA9\nsecond line\n");
  ASSERT_EQ(s.start("t.txt", "^K^B<Down><Down>^K^K"), State::Paused);
  State state;
  {
    // Nine bytes take the whole first line, six bytes with its LF, and "sec" of the second, so the
    // write fails partway and not at its start.
    FileSizeLimit limit(9);  // of the block's 18 bytes in UTF-8
    state = s.type("^K^Wb.txt<Enter>");
  }
  ASSERT_EQ(state, State::Paused);
  EXPECT_EQ(s.trimmed(0), "Disk full. Press <ESC>");
  // The part that did fit is not left on the disk as a truncated b.txt.
  EXPECT_FALSE(std::filesystem::exists(s.dir() / "b.txt"));
  // The block is still marked after the failure, so the same command works again without marking
  // anew.
  ASSERT_EQ(s.type("<Esc>^K^Wb.txt<Enter>^K^Q"), State::Finished);
  EXPECT_EQ(s.dir().read("b.txt"), "caf\xC3\xA9\nsecond line\n") << "with room, it is written";
}

// ^K^P prints the marked block, or the whole text when none is marked. In the block case the marks
// enclose the second line, so "½" and its LF are sent. DOS text keeps its bytes and gets one more
// CR at the end.
TEST(TextConventionOfBlocks, PrintingSendsTheTextInItsConvention) {
  struct Case {
    const char* what;
    std::string text, keys, printed;
  } cases[] = {
      {"a UTF-8 text prints as saved", "caf\xC3\xA9\nline two\n", "^K^P",
       "caf\xC3\xA9\nline two\n"},
      {"its last line without a line end too", "a\nb", "^K^P", "a\nb"},
      {"a block of it", "a\n\xC2\xBD\nc\n", "<Down>^K^B<Down>^K^K^K^P", "\xC2\xBD\n"},
      {"a text of bytes", "caf\xE9\n", "^K^P", "caf\xE9\n"},
      {"a DOS text prints as it is, with its final CR", "ab\r\n\x82\r\n", "^K^P",
       "ab\r\n\x82\r\n\r"},
  };
  for (const auto& c : cases) {
    PrinterFile printer;
    EditorSession s(3, kUtf8Locale);
    s.dir().write("t.txt", c.text);
    ASSERT_EQ(s.start("t.txt", c.keys), State::Paused) << c.what;
    // The output is read while the editor is still running, so the bytes must have reached the
    // file by the time the keys are used up.
    EXPECT_EQ(hexDump(printer.printed()), hexDump(c.printed)) << c.what;
  }
}

}  // namespace
}  // namespace editor
