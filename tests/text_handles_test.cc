// Files read and written as blocks of a text: converted from the file's own convention
// into the text's form when read, into the text's convention when written, and short
// writes counted in the text's bytes.
#include "platform/pc/text_handles.h"

#include <gtest/gtest.h>

#include "tests/hex_dump.h"

namespace pc {
namespace {

TEST(TextReader, GivesTheFileInTheTextsForm) {
  struct Case {
    const char* what;
    std::string file;
    TextConvention text;
    std::string read;
  } cases[] = {
      {"a DOS file into a Unix text, as it is", "a\r\n\x82\x1A", kUnixUtf8, "a\r\n\x82\x1A"},
      {"a Unix file into a DOS text gets CR LF", "a\nb\n", kDosText, "a\r\nb\r\n"},
      {"UTF-8 stays bytes in a DOS text", "\xC3\xA9\n", kDosText, "\xC3\xA9\r\n"},
      {"UTF-8 into a UTF-8 text", "\xC3\xA9\xC2\xBD\n", kUnixUtf8, "\x82\xAB\r\n"},
      {"UTF-8 into a text of bytes", "\xC3\xA9\n", kUnixBytes, "\xC3\xA9\r\n"},
      {"Latin-1 into a UTF-8 text", "\xE9\n", kUnixUtf8, "\xE9\r\n"},
      {"an empty file", "", kUnixUtf8, ""},
  };
  for (const auto& c : cases) {
    TextReader reader(c.file, c.text);
    std::string got(c.read.size() + 5, '\0');
    got.resize(reader.read(got.data(), got.size()));
    EXPECT_EQ(hexDump(got), hexDump(c.read)) << c.what;
  }
}

TEST(TextReader, ReadsOnWhereTheLastReadStopped) {
  TextReader reader("ab\ncd\n", kUnixBytes);
  char buffer[8];
  ASSERT_EQ(reader.read(buffer, 3), 3u);
  EXPECT_EQ(std::string(buffer, 3), "ab\r");
  ASSERT_EQ(reader.read(buffer, 8), 5u);
  EXPECT_EQ(std::string(buffer, 5), "\ncd\r\n");
  EXPECT_EQ(reader.read(buffer, 8), 0u);
}

TEST(TextWriter, WritesTheTextsConvention) {
  struct Case {
    const char* what;
    TextConvention text;
    std::vector<std::string> writes;
    std::string file;
  } cases[] = {
      {"DOS text as it is, its 1Ah too", kDosText, {"a\r\n\x82\x1A"}, "a\r\n\x82\x1A"},
      {"Unix text without the closing 1Ah", kUnixBytes, {"a\r\nb\r\n\x1A"}, "a\nb\n"},
      {"a 1Ah inside the text stays",
       kUnixBytes,
       {"a\x1A"
        "b\x1A"},
       "a\x1A"
       "b"},
      {"UTF-8", kUnixUtf8, {"caf\x82\r\n\x1A"}, "caf\xC3\xA9\n"},
      {"a CR LF across two writes", kUnixBytes, {"a\r", "\nb"}, "a\nb"},
      {"a CR at the close stays", kUnixBytes, {"a\r"}, "a\r"},
  };
  for (const auto& c : cases) {
    TextWriter writer(c.text);
    std::string file;
    for (const auto& w : c.writes)
      file += writer.encode(w.data(), w.size());
    file += writer.finish();
    EXPECT_EQ(hexDump(file), hexDump(c.file)) << c.what;
  }
}

TEST(TextWriter, ShortWritesCountTheTextBytesThatWentOut) {
  struct Case {
    std::size_t written, text;
  } cases[] = {
      // "a\r\n\x82" + 1Ah: file bytes "a", "\n", "\xC3\xA9".
      {4, 5},  // all of it, the mark left out too
      {3, 3},  // the first byte of é: a, CR and LF
      {2, 3}, {1, 1}, {0, 0},
  };
  for (const auto& c : cases) {
    TextWriter writer(kUnixUtf8);
    const std::string text = "a\r\n\x82\x1A";
    ASSERT_EQ(writer.encode(text.data(), text.size()), "a\n\xC3\xA9");
    EXPECT_EQ(writer.textWritten(c.written), c.text) << c.written << " bytes written";
  }
  TextWriter writer(kUnixBytes);
  ASSERT_EQ(writer.encode("ab\r\x1A", 4), "ab");
  EXPECT_EQ(writer.textWritten(2), 4u) << "a CR held back at the end counts as written";
  EXPECT_EQ(writer.finish(), "\r");
}

}  // namespace
}  // namespace pc
