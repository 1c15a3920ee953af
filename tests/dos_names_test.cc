// DOS names on the mounted directory: found regardless of case, kept inside the drive,
// and spelled for new files as the user spelled them or in lower case.
#include "platform/pc/dos_names.h"

#include <gtest/gtest.h>

#include "tests/temp_dir.h"

namespace pc {
namespace {

// Gives the drive a lower-case name, a mixed-case one and a directory with a file in it. Some
// tests add entries after the mount, so a lookup has to see the directory as it is at that moment.
struct DosNamesTest : ::testing::Test {
  TempDir dir;
  DosNames names;

  void SetUp() override {
    dir.write("notes.txt", "");
    dir.write("Mixed.Txt", "");
    dir.makeDirectory("Sub");
    dir.write("Sub/inner.c", "");
    names.mount(dir.path());
  }
  // The host path relative to the drive's root, or "-" for none.
  std::string mapped(std::string_view name) const {
    // lexically_relative compares the paths as text without touching the disk, so it also works
    // for files that don't exist yet. The root itself comes out as ".".
    auto path = names.hostPath(name);
    return path ? path->lexically_relative(dir.path()).string() : "-";
  }
};

TEST_F(DosNamesTest, ComponentsMatchHostEntriesRegardlessOfCase) {
  struct Case {
    const char* dos;
    const char* host;
  };
  for (auto c :
       {Case{"C:\\NOTES.TXT", "notes.txt"}, Case{"c:\\notes.txt", "notes.txt"},
        Case{"NOTES.TXT", "notes.txt"}, Case{"\\Notes.Txt", "notes.txt"},
        Case{"C:NOTES.TXT", "notes.txt"}, Case{"C:\\MIXED.TXT", "Mixed.Txt"},
        Case{"C:\\SUB\\INNER.C", "Sub/inner.c"}, Case{"C:\\sub\\Inner.C", "Sub/inner.c"},
        Case{"C:\\SUB", "Sub"}, Case{"C:\\", "."}, Case{"C:\\.\\SUB\\.\\INNER.C", "Sub/inner.c"},
        Case{"C:\\SUB\\..\\MIXED.TXT", "Mixed.Txt"}})
    EXPECT_EQ(mapped(c.dos), c.host) << c.dos;
}

// A dot with nothing after it is no extension: NOTES. is the file NOTES.
TEST_F(DosNamesTest, ATrailingDotNamesTheFileWithoutExtension) {
  dir.write("plain", "");
  struct Case {
    const char* dos;
    const char* host;
  };
  for (auto c : {Case{"C:\\PLAIN.", "plain"}, Case{"C:\\SUB.\\INNER.C", "Sub/inner.c"},
                 Case{"C:\\NEW.", "new"}, Case{"C:\\SUB\\..\\PLAIN.", "plain"}})
    EXPECT_EQ(mapped(c.dos), c.host) << c.dos;
}

TEST_F(DosNamesTest, DotDotStopsAtTheRoot) {
  // At the root ".." stays where it is, so the name after it is looked up in the root again.
  EXPECT_EQ(mapped("C:\\..\\NOTES.TXT"), "notes.txt");
  EXPECT_EQ(mapped("C:\\SUB\\..\\..\\..\\SUB\\INNER.C"), "Sub/inner.c");
  // Climbing out would find the mounted directory itself one level up.
  const std::string self = dir.path().filename().string();
  // If ".." led out, this name would find the mounted directory and the parent would be the
  // directory above. Held at the root, it is an unknown name and maps to a new file inside.
  EXPECT_EQ(names.hostPath("C:\\..\\" + self)->parent_path(), dir.path());
  EXPECT_EQ(names.hostPath("C:\\..\\X.TXT")->parent_path(), dir.path());
}

TEST_F(DosNamesTest, AnExactMatchWinsOverOneDifferingInCase) {
  dir.write("abc", "");
  dir.write("ABC", "");
  EXPECT_EQ(mapped("C:\\abc"), "abc");
  EXPECT_EQ(mapped("C:\\ABC"), "ABC");
  // Neither entry matches exactly. The order in which a host lists a directory isn't fixed, so the
  // choice between them can't depend on it.
  EXPECT_EQ(mapped("C:\\Abc"), "ABC") << "of several, the same one every time";
}

TEST_F(DosNamesTest, NewFilesAreSpelledAsPreferredElseInLowerCase) {
  names.preferSpelling("MyNotes.Txt");
  // Only the last component of a preferred path counts, so this one also spells C:\REPORT.DOC in
  // the root. An existing entry beats a preference: notes.txt keeps its name despite the line
  // below.
  names.preferSpelling("work/Report.DOC");
  names.preferSpelling("NOTES.TXT");
  struct Case {
    const char* dos;
    const char* host;
  };
  for (auto c :
       {Case{"C:\\MYNOTES.TXT", "MyNotes.Txt"}, Case{"C:\\mynotes.txt", "MyNotes.Txt"},
        Case{"C:\\SUB\\MYNOTES.TXT", "Sub/MyNotes.Txt"}, Case{"C:\\REPORT.DOC", "Report.DOC"},
        Case{"C:\\MYNOTES.BAK", "mynotes.bak"}, Case{"C:\\NEW.TXT", "new.txt"},
        Case{"C:\\SUB\\NEW", "Sub/new"}, Case{"C:\\NOTES.TXT", "notes.txt"}})
    EXPECT_EQ(mapped(c.dos), c.host) << c.dos;
}

TEST_F(DosNamesTest, NamesOffTheDriveOrWithRefusedCharactersMapToNothing) {
  // The path is walked component by component, so MISSING\.. is refused although it would cancel
  // out as text. NOTES.TXT\X fails because a file can't be passed through as a directory.
  for (const char* name : {"D:\\NOTES.TXT", "A:NOTES.TXT", "1:\\NOTES.TXT", "C:\\MISSING\\X.TXT",
                           "C:\\NOTES.TXT\\X", "C:\\SUB/INNER.C", "C:\\SUB\\IN*.C", "C:\\A:B",
                           "C:\\NEW|.TXT", "C:\\TAB\tX", "C:\\MISSING\\..\\NOTES.TXT"})
    EXPECT_EQ(mapped(name), "-") << name;
  EXPECT_EQ(DosNames().hostPath("C:\\NOTES.TXT"), std::nullopt) << "nothing mounted";
}

TEST_F(DosNamesTest, TheRootIsKeptWithoutTrailingSeparator) {
  // Paths with and without the final separator compare unequal, so it has to be dropped for the
  // root to equal dir.path().
  names.mount(dir.path().string() + "/");
  EXPECT_EQ(names.root(), dir.path());
  EXPECT_EQ(*names.hostPath("C:\\SUB\\.."), dir.path());
}

TEST_F(DosNamesTest, AHostNameDosCannotHoldGetsAnAliasThatStandsForItExactly) {
  struct Case {
    const char* host;
    const char* alias;
    const char* backup;  // what the alias's .BAK stands for
  };
  dir.write("LONGFI~1.TXT", "");  // an entry of that name is never hidden
  // Characters such as blanks, plus signs and inner dots are dropped, the stem is cut to six
  // letters before the ~ and number, and the extension after the last dot is cut to three. So
  // "archive.tar.gz" becomes ARCHIV~1.GZ. LONGFI~1.TXT is taken by a real file, so
  // "longfilename.txt" gets ~2. A name that already fits is returned unchanged.
  for (auto c :
       {Case{"my notes.txt", "MYNOTE~1.TXT", "my notes.bak"},
        Case{"a+b.txt", "AB~1.TXT", "a+b.bak"},
        Case{"archive.tar.gz", "ARCHIV~1.GZ", "archive.tar.bak"},
        Case{"longfilename.txt", "LONGFI~2.TXT", "longfilename.bak"},
        Case{"notes.text", "NOTES~1.TEX", "notes.bak"}, Case{"x=y[1];z", "XY1Z~1", "x=y[1];z.bak"},
        Case{".profile", "PROFIL~1", ".profile.bak"}, Case{"notes.txt", "notes.txt", nullptr},
        Case{"Mixed.Txt", "Mixed.Txt", nullptr}}) {
    SCOPED_TRACE(c.host);
    std::string alias = names.aliasFor(c.host);
    EXPECT_EQ(alias, c.alias);
    EXPECT_EQ(names.aliasFor(c.host), alias) << "the same alias each time";
    EXPECT_EQ(mapped("C:\\" + alias), c.host);
    EXPECT_EQ(mapped(dosUpper(alias)), c.host);
    if (!c.backup) continue;
    // An alias without a dot, such as XY1Z~1, is taken whole, since find then gives npos.
    std::string stem = alias.substr(0, alias.find('.'));
    EXPECT_EQ(mapped("C:\\" + stem + ".BAK"), c.backup);
  }
  // MYNOTE~1.DOC would be free as a full name, but the stem MYNOTE~1 already belongs to "my
  // notes.txt", and both would claim MYNOTE~1.BAK.
  EXPECT_EQ(names.aliasFor("my notes.doc"), "MYNOTE~2.DOC") << "the backups must differ too";
}

}  // namespace
}  // namespace pc
