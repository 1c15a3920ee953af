// Reading compiler messages from a log, and choosing those about the file edited.
#include "editor/compiler_messages.h"

#include <gtest/gtest.h>

#include "tests/temp_dir.h"

namespace editor {
namespace {

// Runs log text through ParseCompilerMessages and compares the file, line, column, text and
// running number of what comes back, including lines that must give nothing. The later tests pass
// such a parsed list on: MessagesAbout picks the messages that concern one file, and
// FirstExistingFile picks a name to open. Both take a start directory for relative names, so those
// tests build a temporary directory and hand over its path.
TEST(CompilerMessages, ParsesTheFormsOfCompilersAndGrep) {
  struct Case {
    const char* what;
    std::string line;
    // Empty means the line must yield no message at all, not a message with blank fields.
    std::optional<CompilerMessage> message;
  } cases[] = {
      {"gcc", "t.c:12:5: error: expected ';' before '}' token",
       CompilerMessage{"t.c", 12, 5, "error: expected ';' before '}' token"}},
      {"clang", "src/t.c:3:10: warning: unused variable 'x' [-Wunused-variable]",
       CompilerMessage{"src/t.c", 3, 10, "warning: unused variable 'x' [-Wunused-variable]"}},
      {"grep -n", "notes.txt:7:some text",
       CompilerMessage{"notes.txt", 7, std::nullopt, "some text"}},
      {"no column", "t.c:4: error: x", CompilerMessage{"t.c", 4, std::nullopt, "error: x"}},
      {"an absolute path", "/home/u/t.c:1:1: e", CompilerMessage{"/home/u/t.c", 1, 1, "e"}},
      {"colons in the text", "t.c:2:3: error: a:1:2: b",
       CompilerMessage{"t.c", 2, 3, "error: a:1:2: b"}},
      {"a CR LF log", "t.c:2:3: e\r", CompilerMessage{"t.c", 2, 3, "e"}},
      {"gcc in colour", "\x1B[01m\x1B[Kt.c:3:5:\x1B[m\x1B[K \x1B[01;31m\x1B[Kerror:\x1B[m\x1B[K x",
       CompilerMessage{"t.c", 3, 5, "error: x"}},
      {"Windows form", "C:\\x.c(12,5): error C2143: syntax error", std::nullopt},
      {"source excerpt", "   12 |   foo();", std::nullopt},
      {"caret line", "      |   ^~~", std::nullopt},
      {"In function", "t.c: In function 'main':", std::nullopt},
      {"included from, with nothing to say", "In file included from t.c:3:", std::nullopt},
      {"line 0 is none: the name runs on", "t.c:0:1: e",
       CompilerMessage{"t.c:0", 1, std::nullopt, "e"}},
      {"no line", "t.c: e: f", std::nullopt},
      {"make's own line names a file no one edits", "make: *** [Makefile:12: all] Error 1",
       CompilerMessage{"make: *** [Makefile", 12, std::nullopt, "all] Error 1"}},
  };
  for (const auto& c : cases) {
    auto messages = ParseCompilerMessages(c.line);
    // ASSERT rather than EXPECT, because messages[0] is read below and must exist; a wrong count
    // therefore ends the test and leaves the later cases unrun.
    ASSERT_EQ(messages.size(), c.message ? 1u : 0u) << c.what;
    if (!c.message) continue;
    const CompilerMessage& m = messages[0];
    EXPECT_EQ(m.file, c.message->file) << c.what;
    EXPECT_EQ(m.line, c.message->line) << c.what;
    EXPECT_EQ(m.column, c.message->column) << c.what;
    EXPECT_EQ(m.text, c.message->text) << c.what;
    // Every case is parsed as a log of its own, so numbering starts again at 1.
    EXPECT_EQ(m.number, 1u) << c.what;
  }
}

TEST(CompilerMessages, NumbersCountTheMessagesOfTheLog) {
  // Six log lines, one of them empty, hold three messages. The numbers run 1, 2, 3 over the
  // messages alone, so they are no index into the log's lines, and the last message counts though
  // no newline ends it.
  auto messages = ParseCompilerMessages(
      "t.c: In function 'main':\nt.c:3:1: error: a\n    3 | x\nu.c:1: b\r\n\nt.c:9:2: c");
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].number, 1u);
  EXPECT_EQ(messages[1].file, "u.c");
  EXPECT_EQ(messages[1].number, 2u);
  EXPECT_EQ(messages[2].number, 3u);
  EXPECT_TRUE(ParseCompilerMessages("").empty());
}

TEST(CompilerMessages, ThoseAboutTheFileByPathElseByBaseName) {
  pc::TempDir dir;
  dir.makeDirectory("src");
  dir.makeDirectory("other");
  dir.write("src/t.c", "");
  dir.write("other/t.c", "");
  auto messages = ParseCompilerMessages("src/t.c:1: a\nother/t.c:2: b\n" +
                                        (dir / "src/t.c").string() + ":3: c\nt.c:4: d\n");
  auto numbers = [](const std::vector<CompilerMessage>& about) {
    std::vector<uint32_t> out;
    for (const auto& m : about)
      out.push_back(m.number);
    return out;
  };
  // Message 4 names a bare t.c, which resolves to t.c directly under the start directory. It
  // shares the base name but is left out, since messages 1 and 3 match by path and the base name
  // is then not consulted.
  EXPECT_EQ(numbers(MessagesAbout(messages, dir / "src/t.c", dir.path())),
            (std::vector<uint32_t>{1, 3}));
  EXPECT_EQ(numbers(MessagesAbout(messages, "src/./t.c", dir.path())),
            (std::vector<uint32_t>{1, 3}))
      << "a relative name is resolved from the start directory";
  // With no path match the fallback ignores directories altogether, so even other/t.c is taken.
  EXPECT_EQ(numbers(MessagesAbout(messages, dir / "elsewhere/t.c", dir.path())),
            (std::vector<uint32_t>{1, 2, 3, 4}))
      << "no path matches: the base name does";
  // Neither a path nor a base name fits u.c, and the result is empty rather than the whole list.
  EXPECT_TRUE(MessagesAbout(messages, dir / "u.c", dir.path()).empty());
}

TEST(CompilerMessages, TheFirstExistingFileIsTheOneToEdit) {
  pc::TempDir dir;
  dir.write("b.c", "");
  auto messages = ParseCompilerMessages("gone.c:1: a\nb.c:2: b\nc.c:3: c\n");
  // Only b.c was created, so gone.c is passed over although its message comes first. The name
  // comes back as the log spells it, not joined to the directory.
  EXPECT_EQ(FirstExistingFile(messages, dir.path()), "b.c");
  EXPECT_EQ(FirstExistingFile(ParseCompilerMessages("gone.c:1: a"), dir.path()), std::nullopt);
}

}  // namespace
}  // namespace editor
