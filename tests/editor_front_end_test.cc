// KSEDIT from start to end: the prompt, loading, the screen it opens with, leaving and saving.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "tests/editor_session.h"

namespace editor {
namespace {

using State = EditorSession::State;

// Whole runs of the editor are played on a temporary directory that serves as drive C: and a
// screen that can be read back. A test first plants its files, heap size or permissions through
// the session; this must come before start, because loading happens there. start opens a name, or
// the prompt when the name is empty, and plays keys; type plays more. Both return Paused while the
// editor waits for a key and Finished once it has ended. The checks then read screen rows, pauses
// with their messages, and the bytes left on disk.
TEST(EditorStart, EmptyAnswerToThePromptIsAnIllegalName) {
  EditorSession s;
  ASSERT_EQ(s.start("", ""), State::Paused);
  EXPECT_EQ(s.trimmed(0), "KESTREL Editor v9.9f");
  EXPECT_EQ(s.trimmed(1), "");
  EXPECT_EQ(s.trimmed(2), "Enter file name to edit:");
  // The prompt's 24 characters fill columns 0 to 23, so column 25 leaves one blank before the
  // answer; trimmed would hide that blank.
  EXPECT_EQ(s.cursor(), std::make_pair(2, 25));
  ASSERT_EQ(s.type("<Enter>"), State::Finished);
  EXPECT_EQ(s.machine().backend().exitCode(), 0);
  EXPECT_EQ(s.rows(3, 6), (std::vector<std::string>{"", "ERROR: Illegal file name.", "", ""}));
}

TEST(EditorStart, OpensAFileInColourWithStatusAndCommandLine) {
  EditorSession s;
  s.dir().write("notes.txt", "first line\r\nsecond\r\n");
  ASSERT_EQ(s.start("notes.txt"), State::Paused);
  EXPECT_EQ(s.trimmed(1), "first line");
  EXPECT_EQ(s.trimmed(2), "second");
  EXPECT_EQ(s.trimmed(3), "");
  EXPECT_EQ(s.attribute(1, 0), 0x1E);
  std::string status = s.row(0);
  EXPECT_EQ(status.substr(6, 5), "Line ");
  EXPECT_EQ(status.substr(11, 5), "1    ");
  EXPECT_EQ(status.substr(16, 4), "Col ");
  EXPECT_EQ(status.substr(20, 3), "1  ");
  EXPECT_EQ(status.substr(24, 6), "Insert");
  EXPECT_EQ(status.substr(31, 6), "Indent");
  EXPECT_EQ(status.substr(42, 11), "C:NOTES.TXT");
  EXPECT_EQ(s.attribute(0, 6), 0x70);
  EXPECT_EQ(s.trimmed(24), " Command ^K: D-Save file │ Q-Abort │ KESTREL Binary Editor v9.9f");
  EXPECT_EQ(s.attribute(24, 0), 0x70);
  EXPECT_EQ(s.cursor(), std::make_pair(1, 0));
}

TEST(EditorStart, TypingInsertsAndDoneSavesWithBackupAndClosingEof) {
  EditorSession s;
  s.dir().write("notes.txt", "abc\r\n");
  s.start("notes.txt", "XY");
  EXPECT_EQ(s.trimmed(1), "XYabc");
  EXPECT_EQ(s.row(0).substr(20, 3), "3  ");
  ASSERT_EQ(s.type("^K^D"), State::Finished);
  EXPECT_EQ(s.dir().read("notes.txt"), "XYabc\r\n\x1A");
  EXPECT_EQ(s.dir().read("notes.bak"), "abc\r\n");
  EXPECT_EQ(s.trimmed(0), "") << "the screen is cleared";
}

TEST(EditorStart, AbortOnAnUnchangedTextWritesNothing) {
  EditorSession s;
  s.dir().write("notes.txt", "abc");
  s.start("notes.txt", "^KQ");
  EXPECT_EQ(s.state(), State::Finished);
  EXPECT_EQ(s.dir().read("notes.txt"), "abc");
  EXPECT_FALSE(std::filesystem::exists(s.dir() / "notes.bak"));
}

// The run stops while the second key is awaited. The echo takes columns 0 and 1 in the text's
// colour 0x1E, not the status row's 0x70.
TEST(EditorStart, CtrlKEchoesOnTheStatusRow) {
  EditorSession s;
  s.dir().write("notes.txt", "abc");
  s.start("notes.txt", "^K");
  EXPECT_EQ(s.row(0).substr(0, 2), "^K");
  EXPECT_EQ(s.attribute(0, 0), 0x1E);
}

}  // namespace
}  // namespace editor

namespace editor {
namespace {

using State = EditorSession::State;

// Each line is width bytes long with its CR LF, so the result has count * width bytes; width must
// be at least 2. The letters start again at a after 26 lines.
std::string lines(int count, int width) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += std::string(width - 2, char('a' + i % 26)) + "\r\n";
  return text;
}

// ^K^D saves even an unchanged text, so the saved bytes show what loading kept: def, behind the
// first 1Ah, is gone.
TEST(LoadFile, CutsTheTextAtTheFirstEofByteOfTheLast512) {
  struct Case {
    std::string file, saved;
  };
  // The last 512 of the 601 bytes start at offset 89, so the 1Ah at offset 0 counts as text and
  // the save adds another at the end.
  const std::string early = "\x1A" + lines(10, 60);  // 601 bytes: the 1Ah is not among the last 512
  // The first literal is in two pieces because d, e and f are hex digits and would be read as part
  // of the \x1A escape.
  const Case cases[] = {
      {"abc\x1A"
       "def",
       "abc\x1A"},
      {"abc\x1A\x1A", "abc\x1A"},
      {early, early + "\x1A"},
      {"", ""},  // an empty file is a Unix text: nothing is added
  };
  for (const auto& c : cases) {
    EditorSession s;
    s.dir().write("t.txt", c.file);
    ASSERT_EQ(s.start("t.txt", "^K^D"), State::Finished);
    EXPECT_EQ(s.dir().read("t.txt"), c.saved);
    for (const auto& [text, ms] : bottomRowMessages(s))
      EXPECT_EQ(text.find("Creating"), std::string::npos);
  }
}

TEST(LoadFile, AFileOfTextLimitBytesLoadsAndOneMoreIsTooLarge) {
  // This is 63978: 799 lines of 80 bytes make 63920, and 58 times z fill the rest.
  const uint16_t limit = 65504 - 1526;
  std::string text = lines(limit / 80, 80);
  text += std::string(limit - text.size(), 'z');
  ASSERT_EQ(text.size(), limit);
  // Saved, the text gains its closing 1Ah; that file loads and saves the same again.
  for (const std::string& file : {text, text + "\x1A", text + "\x1A"}) {
    EditorSession s;
    s.dir().write("big.txt", file);
    ASSERT_EQ(s.start("big.txt", "^K^D"), State::Finished);
    EXPECT_TRUE(bottomRowMessages(s).empty()) << file.size() << " bytes";
    EXPECT_EQ(s.dir().read("big.txt"), text + "\x1A") << file.size() << " bytes";
  }
  // One byte more that is no 1Ah, or anything longer, is still too large.
  for (const std::string& file : {text + "z", text + "\x1Az", text + "\x1A\x1A", text + "z\x1A"}) {
    // Two closing 1Ah bytes make the file limit + 2 bytes long, which is refused although the text
    // before them would fit.
    EditorSession s;
    s.dir().write("big.txt", file);
    ASSERT_EQ(s.start("big.txt"), State::Finished);
    EXPECT_EQ(
        bottomRowMessages(s),
        (std::vector<std::pair<std::string, uint32_t>>{{"Insufficient text buffer size", 1000}}))
        << file.size() << " bytes";
    EXPECT_EQ(s.dir().read("big.txt"), file);
  }
}

// The notice stays for 1500 ms, then editing starts on an empty text. The first save makes no
// new.bak, since there was no earlier version to keep.
TEST(ReportLoad, ANewNameIsAnnouncedAndOnlyASaveCreatesIt) {
  EditorSession s;
  ASSERT_EQ(s.start("new.txt"), State::Paused);
  EXPECT_EQ(
      bottomRowMessages(s),
      (std::vector<std::pair<std::string, uint32_t>>{{"Creating New File: C:\\NEW.TXT", 1500}}));
  EXPECT_FALSE(std::filesystem::exists(s.dir() / "new.txt"));
  EXPECT_EQ(s.trimmed(1), "");
  ASSERT_EQ(s.type("hi^KD"), State::Finished);
  EXPECT_EQ(s.dir().read("new.txt"), "hi");
  EXPECT_FALSE(std::filesystem::exists(s.dir() / "new.bak"));
}

TEST(ReportLoad, NamesThatCannotBeOpenedNorCreatedAreIllegal) {
  struct Case {
    std::string argument, message;
  };
  // The message takes 21 characters up to and including C:\, so 59 of the 70 N fit on the row of
  // 80.
  const Case cases[] = {
      {"ro.txt", "Illegal file name C:\\RO.TXT"},
      {" leading blank", "Illegal file name C:\\"},
      {"nodir\\x.txt", "Illegal file name C:\\NODIR\\X.TXT"},
      {"pipe", "Illegal file name C:\\PIPE"},
      {"null", "Illegal file name C:\\NULL"},
      {"dangling.txt", "Illegal file name C:\\DANGLING.TXT"},  // never created through
      {std::string(70, 'n') + ".txt",
       "Illegal file name C:\\" + std::string(70, 'N').substr(0, 80 - 21)},
  };
  for (const auto& c : cases) {
    EditorSession s;
    s.dir().write("ro.txt", "read only", 0444);
    ASSERT_EQ(::mkfifo((s.dir() / "pipe").c_str(), 0644), 0);
    std::filesystem::create_symlink(s.dir() / "elsewhere.txt", s.dir() / "dangling.txt");
    // Making a device node needs root. Without it the null row is skipped, but under CI the skip
    // counts as a failure, so it cannot pass unseen there.
    if (::geteuid() == 0) {
      ASSERT_EQ(::mknod((s.dir() / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
    } else if (c.argument == "null") {
      if (std::getenv("CI")) ADD_FAILURE() << "a device node needs root";
      continue;
    }
    ASSERT_EQ(s.start(c.argument), State::Finished) << c.argument;
    auto messages = bottomRowMessages(s);
    ASSERT_EQ(messages.size(), 1u) << c.argument;
    EXPECT_EQ(messages[0].first, c.message.substr(0, 80)) << "cut at 80 characters";
    EXPECT_EQ(messages[0].second, 1000u);
    EXPECT_EQ(s.trimmed(0), "");
    EXPECT_FALSE(std::filesystem::is_regular_file(s.dir() / "pipe")) << "no file replaced it";
    // Creating a file through the dangling link would make its target, so the target must still be
    // missing.
    EXPECT_FALSE(std::filesystem::exists(s.dir() / "elsewhere.txt"));
  }
}

TEST(EditFile, TooLittleMemoryEndsBeforeAnythingIsObtained) {
  EditorSession s;
  s.dir().write("t.txt", "abc");
  s.pc().heap.resize(kMemoryReserve - 1);
  ASSERT_EQ(s.start("t.txt"), State::Finished);
  EXPECT_EQ(s.trimmed(13), "*** Insufficent memory available  ***");
  ASSERT_EQ(s.machine().backend().pauses().size(), 1u);
  EXPECT_EQ(s.machine().backend().pauses()[0].ms, 2500u);
}

// 100 bytes above the reserve pass the first memory check but not the one for the text buffer.
// This message is on row 0 of the screen kept with the pause, not on the bottom row.
TEST(EditFile, AWorkAreaTooSmallForTheCoreIsRefused) {
  EditorSession s;
  s.dir().write("t.txt", "abc");
  s.pc().heap.resize(kMemoryReserve + 100);
  ASSERT_EQ(s.start("t.txt"), State::Finished);
  auto pauses = s.machine().backend().pauses();
  ASSERT_EQ(pauses.size(), 1u);
  EXPECT_EQ(pauses[0].screen[0].substr(0, 39), "Insufficient heap space for text buffer");
  EXPECT_EQ(s.pc().heap.blocksInUse(), 0u) << "everything obtained is given back";
}

// Of the 2000 bytes above the reserve 1526 are not for text, which leaves 474; the file of 475 is
// one too long.
TEST(EditFile, WithLessMemoryTheTextLimitShrinks) {
  EditorSession s;
  s.pc().heap.resize(kMemoryReserve + 2000);
  s.dir().write("t.txt", std::string(2000 - 1526 + 1, 'x'));
  ASSERT_EQ(s.start("t.txt"), State::Finished);
  EXPECT_EQ(bottomRowMessages(s)[0].first, "Insufficient text buffer size");
}

TEST(SaveFile, ReplacesAnOldBackupAndKeepsABakFileWithoutOne) {
  EditorSession s;
  s.dir().write("notes.txt", "new");
  s.dir().write("notes.bak", "old backup");
  ASSERT_EQ(s.start("notes.txt", "^KD"), State::Finished);
  EXPECT_EQ(s.dir().read("notes.bak"), "new");
  EditorSession b;
  b.dir().write("old.bak", "text");
  ASSERT_EQ(b.start("old.bak", "x^KD"), State::Finished);
  EXPECT_EQ(b.dir().read("old.bak"), "xtext");
}

TEST(SaveFile, APrivateFileStaysPrivate) {
  EditorSession s;
  s.dir().write("secret.txt", "x", 0600);
  ASSERT_EQ(s.start("secret.txt", "y^KD"), State::Finished);
  EXPECT_EQ(pc::modeOf(s.dir() / "secret.txt"), 0600u);
  EXPECT_EQ(pc::modeOf(s.dir() / "secret.bak"), 0600u);
}

// ^KQ and F10 lead to the same question, and small and capital letters both answer it: y saves and
// leaves, n leaves the file as it was.
TEST(HandleExitCode, AbortAndF10AskAboutAChangedText) {
  struct Case {
    const char* keys;
    std::string saved;
  };
  for (const auto& c : {Case{"x^KQn", "abc\r\n"}, Case{"x^KQy", "xabc\r\n\x1A"},
                        Case{"x<F10>Y", "xabc\r\n\x1A"}, Case{"x<F10>N", "abc\r\n"}}) {
    EditorSession s;
    s.dir().write("t.txt", "abc\r\n");
    ASSERT_EQ(s.start("t.txt", c.keys), State::Finished) << c.keys;
    EXPECT_EQ(s.dir().read("t.txt"), c.saved) << c.keys;
  }
  EditorSession s;
  s.dir().write("t.txt", "abc\r\n");
  ASSERT_EQ(s.start("t.txt", "x^KQ"), State::Paused);
  EXPECT_EQ(s.trimmed(24), "File modified. Save it? (Y/N)");
  ASSERT_EQ(s.type("<Up>q"), State::Paused) << "other keys, extended ones too, are ignored";
}

// The cursor stays behind xy after the save, so z gives xyzabc. That is a new change, which is why
// ^KQ asks.
TEST(HandleExitCode, SaveAndGoOnKeepsEditingWhereTheUserWas) {
  EditorSession s;
  s.dir().write("t.txt", "abc\r\n");
  ASSERT_EQ(s.start("t.txt", "xy^KS"), State::Paused);
  EXPECT_EQ(s.dir().read("t.txt"), "xyabc\r\n\x1A");
  EXPECT_EQ(s.trimmed(24), " Command ^K: D-Save file │ Q-Abort │ KESTREL Binary Editor v9.9f");
  ASSERT_EQ(s.type("z"), State::Paused);
  EXPECT_EQ(s.trimmed(1), "xyzabc");
  ASSERT_EQ(s.type("^KQ"), State::Paused) << "changed again, so it asks";
  ASSERT_EQ(s.type("y"), State::Finished);
  EXPECT_EQ(s.dir().read("t.txt"), "xyzabc\r\n\x1A");
  // Each save makes its own backup: this one holds the first save's bytes, not the abc that was
  // loaded.
  EXPECT_EQ(s.dir().read("t.bak"), "xyabc\r\n\x1A");
}

// C: is moved to a subdirectory so that mode 0555 can lock it while the session's own directory
// stays writable. The file's own mode does not matter here: the save has to make names beside it.
TEST(SaveFailure, ADirectoryThatRefusesTheFileKeepsTheTextForAnotherTry) {
  EditorSession s;
  auto sub = s.dir().makeDirectory("sub");
  s.dir().write("sub/t.txt", "abc");
  s.pc().dos.mountC(sub);
  ::chmod(sub.c_str(), 0555);
  ASSERT_EQ(s.start("t.txt", "x^KD"), State::Paused) << "editing goes on";
  auto messages = bottomRowMessages(s);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(),
            std::make_pair(std::string("Unable to create output file C:\\T.TXT"), 1000u));
  EXPECT_EQ(s.dir().read("sub/t.txt"), "abc") << "the file on disk is unchanged";
  EXPECT_EQ(s.trimmed(1), "xabc");
  ::chmod(sub.c_str(), 0755);
  // No text is typed here: x is still in the editor from the failed try, so ^KD alone saves xabc.
  ASSERT_EQ(s.type("^KD"), State::Finished);
  EXPECT_EQ(s.dir().read("sub/t.txt"), "xabc");
}

// The name is shown in capitals yet finds notes.txt, so the match on disk ignores case. In the
// second run the rest of the answer is dropped: my notes.txt becomes MY.
TEST(PromptedName, IsQualifiedUpperCasedAndCutAtTheFirstBlank) {
  {
    EditorSession s;
    s.dir().write("notes.txt", "abc");
    ASSERT_EQ(s.start("", "notes.txt<Enter>"), State::Paused);
    EXPECT_EQ(s.row(0).substr(42, 11), "C:NOTES.TXT");
    EXPECT_EQ(s.trimmed(1), "abc") << "banner and prompt are gone";
    ASSERT_EQ(s.type("x^KD"), State::Finished);
    EXPECT_EQ(s.dir().read("notes.txt"), "xabc");
  }
  EditorSession s;
  ASSERT_EQ(s.start("", "my notes.txt<Enter>"), State::Paused);
  EXPECT_EQ(bottomRowMessages(s),
            (std::vector<std::pair<std::string, uint32_t>>{{"Creating New File: C:\\MY", 1500}}));
  ASSERT_EQ(s.type("hi^KD"), State::Finished);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(s.dir().path()))
    names.push_back(entry.path().filename());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(s.dir().read(names[0]), "hi");
  EXPECT_STRCASEEQ(names[0].c_str(), "my");
}

TEST(PromptedName, OnlyBlanksIsNotEmptyButIllegal) {
  EditorSession s;
  ASSERT_EQ(s.start("", "   <Enter>"), State::Finished);
  EXPECT_EQ(bottomRowMessages(s),
            (std::vector<std::pair<std::string, uint32_t>>{{"Illegal file name C:\\", 1000}}));
  EXPECT_EQ(s.machine().backend().exitCode(), 0);
}

TEST(ExitCode, IsZeroAfterEveryFailureTheFrontEndReports) {
  struct Case {
    const char* argument;
    std::size_t heap;
  };
  // In order: one byte short of the reserve, too little for the text buffer, a read-only file with
  // the normal heap, and 600 bytes of text where 474 fit.
  for (const auto& c :
       {Case{"t.txt", kMemoryReserve - 1}, Case{"t.txt", kMemoryReserve + 100},
        Case{"ro.txt", pc::Heap::kDefaultSize}, Case{"big.txt", kMemoryReserve + 2000}}) {
    EditorSession s;
    s.dir().write("t.txt", "abc");
    s.dir().write("ro.txt", "abc", 0444);
    s.dir().write("big.txt", std::string(600, 'x'));
    s.pc().heap.resize(c.heap);
    ASSERT_EQ(s.start(c.argument), State::Finished) << c.argument << " " << c.heap;
    EXPECT_EQ(s.machine().backend().exitCode(), 0) << c.argument << " " << c.heap;
  }
}

// The dot in sub.d belongs to a directory: taking the last dot of the whole path would turn
// sub.d\notes into sub.bak. A name that ends in a dot opens the file without it.
TEST(MakeBackup, TheBackupNameReplacesOnlyTheLastComponentsExtension) {
  struct Case {
    const char* argument;
    const char* file;
    const char* backup;
  };
  const Case cases[] = {
      {"notes", "notes", "notes.bak"},
      {"notes.txt", "notes.txt", "notes.bak"},
      {"notes.", "notes", "notes.bak"},
      {"sub.d\\notes", "sub.d/notes", "sub.d/notes.bak"},
      {"sub.d\\a.b", "sub.d/a.b", "sub.d/a.bak"},
  };
  for (const auto& c : cases) {
    EditorSession s;
    s.dir().makeDirectory("sub.d");
    s.dir().write(c.file, "old");
    ASSERT_EQ(s.start(c.argument, "x^KD"), State::Finished) << c.argument;
    EXPECT_EQ(s.dir().read(c.file), "xold") << c.argument;
    EXPECT_EQ(s.dir().read(c.backup), "old") << c.argument;
  }
}

// A backup that cannot be made costs a message of 1000 ms, not the save: the text is written and
// the run ends.
TEST(MakeBackup, AnOldBackupThatCannotGoIsLeftAndTheSaveGoesOnWithoutOne) {
  struct Case {
    const char* what;
    std::function<void(const pc::TempDir&)> plant;
  };
  const Case cases[] = {
      {"read-only", [](const pc::TempDir& d) { d.write("notes.bak", "kept", 0444); }},
      {"directory",
       [](const pc::TempDir& d) {
         // The directory has a file in it because a plain remove would succeed on an empty one.
         d.makeDirectory("notes.bak");
         d.write("notes.bak/inside", "kept");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditorSession s;
    s.dir().write("notes.txt", "text");
    c.plant(s.dir());
    ASSERT_EQ(s.start("notes.txt", "x^KD"), State::Finished);
    auto messages = bottomRowMessages(s);
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        std::make_pair(std::string("Backup not made: C:\\NOTES.BAK"), 1000u)),
              messages.end());
    EXPECT_EQ(s.dir().read("notes.txt"), "xtext");
    bool directory = std::filesystem::is_directory(s.dir() / "notes.bak");
    EXPECT_EQ(s.dir().read(directory ? "notes.bak/inside" : "notes.bak"), "kept");
  }
}

// The link leads into another directory, so a backup written through it would put old into
// thesis.txt. is_symlink looks at the name itself and does not follow it.
TEST(MakeBackup, APlantedLinkIsReplacedByARealBackupAndItsTargetSurvives) {
  EditorSession s;
  pc::TempDir victim;
  auto thesis = victim.write("thesis.txt", "years of work");
  s.dir().write("notes.txt", "old");
  s.dir().link("notes.bak", thesis);
  ASSERT_EQ(s.start("notes.txt", "x^KD"), State::Finished);
  EXPECT_EQ(victim.read("thesis.txt"), "years of work");
  EXPECT_FALSE(std::filesystem::is_symlink(s.dir() / "notes.bak"));
  EXPECT_EQ(s.dir().read("notes.bak"), "old");
  EXPECT_EQ(s.dir().read("notes.txt"), "xold");
}

TEST(ReportSave, ASuccessfulSaveShowsNothingAndWaitsNot) {
  EditorSession s;
  s.dir().write("t.txt", "abc");
  ASSERT_EQ(s.start("t.txt", "x^KS"), State::Paused);
  EXPECT_EQ(s.dir().read("t.txt"), "xabc");
  ASSERT_EQ(s.type("^KD"), State::Finished);
  EXPECT_TRUE(s.machine().backend().pauses().empty());
}

// Modes 3 and 1 share one set of colours, 7 and 2 another. The status is sampled at column 6,
// where Line begins, because the first columns take the ^K echo in the text's colour.
TEST(Palette, EachVideoModeHasItsColoursForTextStatusAndBottomRow) {
  struct Case {
    uint8_t mode, text, status, bottom;
  };
  for (const auto& c : {Case{3, 0x1E, 0x70, 0x70}, Case{1, 0x1E, 0x70, 0x70},
                        Case{7, 0x0F, 0x07, 0x70}, Case{2, 0x0F, 0x07, 0x70}}) {
    EditorSession s(c.mode);
    s.dir().write("t.txt", "abc");
    ASSERT_EQ(s.start("t.txt"), State::Paused) << int(c.mode);
    EXPECT_EQ(s.attribute(1, 0), c.text) << int(c.mode);
    EXPECT_EQ(s.attribute(0, 6), c.status) << int(c.mode);
    EXPECT_EQ(s.attribute(24, 0), c.bottom) << int(c.mode);
  }
}

TEST(CloseDown, LeavesAWholeScreenClearedInLightGreyWithTheCursorHome) {
  EditorSession s;
  s.dir().write("t.txt", "abc");
  ASSERT_EQ(s.start("t.txt", "^KD"), State::Finished);
  // trimmed does not see colours, so the first and last column of each row are checked too; a
  // clear that stops short would show there.
  for (int r = 0; r < 25; ++r) {
    EXPECT_EQ(s.trimmed(r), "") << r;
    for (int column : {0, 79})
      EXPECT_EQ(s.attribute(r, column), 0x07) << r << "," << column;
  }
  EXPECT_EQ(s.cursor(), std::make_pair(0, 0));
}

}  // namespace
}  // namespace editor
