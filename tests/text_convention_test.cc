// Text conventions: which files are DOS text, how a text is encoded for a Unix file and
// decoded from one, and that reading a file never changes what saving gives back.
#include "platform/pc/text_convention.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/hex_dump.h"

namespace pc {
namespace {

// Checks by tables how a file is recognised as DOS text, where its text ends, and how text is
// encoded to and decoded from Unix conventions. ReadText joins these steps: DOS text is taken as
// it is, other files become CR LF text through UTF-8 or plain bytes. Encoding that text again must
// give back the file. Contents are compared as hex dumps, so that a failure shows unprintable
// bytes.
TEST(TextConvention, DosTextHoldsACrOrIsCutByTheEndOfFileScan) {
  // 601 bytes with the 1Ah at offset 0; the last 512 begin at offset 89, so the scan does not
  // reach it.
  const std::string early = "\x1A" + std::string(600, 'x');
  struct Case {
    const char* what;
    std::string file;
    bool dos;
  } cases[] = {
      {"empty", "", false},
      {"LF lines", "a\nb\n", false},
      {"no line end", "abc", false},
      {"CR LF lines", "a\r\nb\r\n", true},
      {"one CR among LF lines", "a\nb\rc\nd\n", true},
      {"closing 1Ah", "a\nb\n\x1A", true},
      {"1Ah before the last 512 bytes", early, false},
      {"1Ah among the last 512 bytes", early + "\x1A", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsDosText(c.file), c.dos) << c.what;
}

TEST(TextConvention, EndOfTextIsTheFirstEofByteOfTheLast512) {
  const std::string early = "\x1A" + std::string(600, 'x');
  // Without a 1Ah in reach the end is the size of the file.
  EXPECT_EQ(EndOfText("abc"), 3u);
  EXPECT_EQ(EndOfText("abc\x1A"
                      "d\x1A"),
            3u);
  EXPECT_EQ(EndOfText(early), early.size());
  // The file now has 603 bytes and its last 512 begin at 91, so the 1Ah at offset 602 is the first
  // one found.
  EXPECT_EQ(EndOfText(early + "y\x1A"), early.size() + 1);
}

TEST(TextConvention, EncodesLineEndsAndCharacters) {
  struct Case {
    const char* what;
    std::string text;
    TextConvention convention;
    std::string bytes;
  } cases[] = {
      {"DOS text is kept", "a\x82\r\nb\r", kDosText, "a\x82\r\nb\r"},
      {"CR LF becomes LF", "a\r\nb\r\n", kUnixBytes, "a\nb\n"},
      {"a CR without LF stays", "a\rb\r\r\n", kUnixBytes, "a\rb\r\n"},
      {"a CR at the end stays", "ab\r", kUnixBytes, "ab\r"},
      {"a bare LF stays", "a\nb", kUnixBytes, "a\nb"},
      {"bytes are kept", "\x82\xAB\x1A\x7F", kUnixBytes, "\x82\xAB\x1A\x7F"},
      {"PC characters in UTF-8", "caf\x82 \xAB \xC4\xB3\xE1", kUnixUtf8,
       "caf\xC3\xA9 \xC2\xBD \xE2\x94\x80\xE2\x94\x82\xC3\x9F"},
      {"controls stay bytes", "\x01\x09\x1A\x7F", kUnixUtf8, "\x01\x09\x1A\x7F"},
      {"FFh is the no-break space", "\xFF", kUnixUtf8, "\xC2\xA0"},
      {"a CR before a character", "a\r\x82\r\r\nb", kUnixUtf8, "a\r\xC3\xA9\r\nb"},
  };
  // Only the CR directly before an LF is dropped: of CR CR LF, one CR and the LF remain.
  for (const auto& c : cases)
    EXPECT_EQ(hexDump(EncodeText(c.text, c.convention)), hexDump(c.bytes)) << c.what;
}

TEST(TextConvention, EncoderJoinsACrLfSplitBetweenPuts) {
  TextEncoder encoder(kUnixBytes);
  std::string out;
  encoder.put('a', out);
  encoder.put('\r', out);
  // A CR cannot be written until the next character shows whether it belongs to a line end, so out
  // still lacks it.
  EXPECT_TRUE(encoder.holdsCr());
  EXPECT_EQ(out, "a");
  encoder.put('\n', out);
  encoder.put('\r', out);
  // The last CR has no successor; finish writes it out, and leaving this call away would lose it.
  encoder.finish(out);
  EXPECT_EQ(out, "a\n\r");
  EXPECT_FALSE(encoder.holdsCr());
}

TEST(TextConvention, DecodesOnlyUtf8WithPcCharacters) {
  struct Case {
    const char* what;
    std::string bytes;
    // Empty when the bytes must be refused. One character outside the PC set refuses the whole
    // text. The smiling face is refused because code 01h is encoded as the byte 01h, so saving
    // would not give back its three bytes.
    std::optional<std::string> text;
  } cases[] = {
      {"ASCII with LF", "ab\ncd", "ab\r\ncd"},
      {"a character after a long plain run", "abcdefghijk\xC3\xA9\nlmnopqrst\n",
       "abcdefghijk\x82\r\nlmnopqrst\r\n"},
      {"e acute, half, box", "\xC3\xA9\xC2\xBD\xE2\x95\x94", "\x82\xAB\xC9"},
      {"a truncated sequence", "ab\xC3", std::nullopt},
      {"a lone continuation byte", "\x80", std::nullopt},
      {"Latin-1 e acute", "caf\xE9", std::nullopt},
      {"overlong slash", "\xC0\xAF", std::nullopt},
      {"overlong e acute", "\xE0\x83\xA9", std::nullopt},
      {"a surrogate", "\xED\xA0\x80", std::nullopt},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
      {"curly quote", "it\xE2\x80\x99s", std::nullopt},
      {"euro sign", "\xE2\x82\xAC", std::nullopt},
      {"CJK", "\xE4\xB8\xAD", std::nullopt},
      {"emoji", "\xF0\x9F\x98\x80", std::nullopt},
      {"a smiling face is no control code", "\xE2\x98\xBA", std::nullopt},
      {"byte order mark", "\xEF\xBB\xBFx", std::nullopt},
  };
  for (const auto& c : cases) {
    auto text = DecodeText(c.bytes, kUnixUtf8);
    // Stops the test on a mismatch, so that past this point both texts are present or neither is.
    ASSERT_EQ(text.has_value(), c.text.has_value()) << c.what;
    if (text) {
      EXPECT_EQ(hexDump(*text), hexDump(*c.text)) << c.what;
    }
  }
}

TEST(TextConvention, EveryByteButCrSurvivesEncodingAndDecoding) {
  std::string text;
  // The other 254 byte values. A bare LF is left out because it would come back as CR LF; the pair
  // is added once at the end.
  for (int b = 0; b < 256; ++b)
    if (b != '\r' && b != '\n') text += char(b);
  text += "\r\n";
  for (TextConvention convention : {kUnixBytes, kUnixUtf8}) {
    std::string bytes = EncodeText(text, convention);
    auto back = DecodeText(bytes, convention);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(hexDump(*back), hexDump(text));
  }
}

TEST(TextConvention, ReadTextDecidesTheConventionAndKeepsTheFile) {
  struct Case {
    const char* what;
    std::string file;
    bool utf8Wanted;
    TextConvention convention;
    std::string text;
    // True only where UTF-8 was wanted but the content could not be decoded, not where it was
    // never wanted.
    bool keptAsBytes;
  } cases[] = {
      {"DOS text as it is", "a\r\n\x82\x1A", true, kDosText, "a\r\n\x82\x1A", false},
      {"one CR makes DOS text", "a\nb\rc\n", true, kDosText, "a\nb\rc\n", false},
      {"UTF-8", "caf\xC3\xA9\n\xC2\xBD", true, kUnixUtf8, "caf\x82\r\n\xAB", false},
      {"empty", "", true, kUnixUtf8, "", false},
      {"UTF-8 not wanted", "caf\xC3\xA9\n", false, kUnixBytes, "caf\xC3\xA9\r\n", false},
      {"Latin-1", "caf\xE9\n", true, kUnixBytes, "caf\xE9\r\n", true},
      {"curly quote", "it\xE2\x80\x99s\n", true, kUnixBytes, "it\xE2\x80\x99s\r\n", true},
  };
  for (const auto& c : cases) {
    ReadResult read = ReadText(c.file, c.utf8Wanted);
    EXPECT_EQ(read.convention, c.convention) << c.what;
    EXPECT_EQ(hexDump(read.text), hexDump(c.text)) << c.what;
    EXPECT_EQ(read.keptAsBytes, c.keptAsBytes) << c.what;
    // For DOS text the comparison above has already shown the text equal to the file.
    if (read.convention != kDosText) {
      EXPECT_EQ(hexDump(EncodeText(read.text, read.convention)), hexDump(c.file)) << c.what;
    }
  }
}

}  // namespace
}  // namespace pc
