// Terminal bytes to PC key words: characters, escape sequences, Alt keys and the Esc delay;
// bracketed pastes to texts.
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include "platform/pc/cp437.h"
#include "platform/pc/key_names.h"

namespace pc {
namespace {

struct Case {
  std::string_view bytes;
  std::string_view keys;  // in the notation of key_names.h
};

// Every sequence here is complete: it gives its keys without waiting for more bytes.
const Case kCases[] = {
    // characters and control keys
    {"a", "a"},
    {"Z~", "Z~"},
    {"\x7f", "<BS>"},
    {"\x08", "<BS>"},
    {"\t", "<Tab>"},
    {"\r", "<Enter>"},
    {"\n", "^J"},
    {std::string_view("\0", 1), "<C-@>"},
    {"\x13\x11\x1a\x03\x16\x0f", "^S^Q^Z^C^V^O"},
    // cursor keys: normal and application cursor mode
    {"\x1b[A\x1b[B\x1b[C\x1b[D", "<Up><Down><Right><Left>"},
    {"\x1bOA\x1bOB\x1bOC\x1bOD", "<Up><Down><Right><Left>"},
    {"\x1b[H\x1b[F\x1bOH\x1bOF", "<Home><End><Home><End>"},
    {"\x1b[1~\x1b[7~\x1b[4~\x1b[8~", "<Home><Home><End><End>"},
    {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", "<Ins><Del><PgUp><PgDn>"},
    // xterm modifiers: 2 Shift, 3 Alt, 5 Ctrl, 6 Ctrl-Shift
    {"\x1b[1;5A\x1b[1;5B\x1b[1;5C\x1b[1;5D", "<C-Up><C-Down><C-Right><C-Left>"},
    {"\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~", "<C-Home><C-End><C-PgUp><C-PgDn>"},
    {"\x1b[2;5~\x1b[3;5~\x1b[1;6D", "<C-Ins><C-Del><C-Left>"},
    {"\x1b[1;2A\x1b[1;3D\x1b[3;2~", "<Up><Left><Del>"},
    {"\x1b[5D\x1b[5C", "<C-Left><C-Right>"},  // older xterms put the modifier first
    // rxvt: $ Shift, ^ Ctrl, and SS3 lower-case letters for Ctrl with the cursor keys
    {"\x1bOa\x1bOb\x1bOc\x1bOd", "<C-Up><C-Down><C-Right><C-Left>"},
    {"\x1b[7^\x1b[8^\x1b[5^\x1b[6^\x1b[2^\x1b[3^", "<C-Home><C-End><C-PgUp><C-PgDn><C-Ins><C-Del>"},
    {"\x1b[a\x1b[d\x1b[2$", "<Up><Left><Ins>"},
    // function keys
    {"\x1bOP\x1bOQ\x1bOR\x1bOS", "<F1><F2><F3><F4>"},
    {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", "<F1><F2><F3><F4><F5>"},
    {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~", "<F6><F7><F8><F9><F10><F11><F12>"},
    {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", "<F1><F2><F3><F4><F5>"},  // Linux console
    {"\x1b[1;5P\x1b[1;5Q\x1b[1;5R\x1b[1;5S", "<C-F1><C-F2><C-F3><C-F4>"},
    {"\x1b[15;5~\x1b[17;5~\x1b[21;5~\x1b[23;5~\x1b[24;5~", "<C-F5><C-F6><C-F10><C-F11><C-F12>"},
    {"\x1bO5P\x1b[11^\x1b[24^", "<C-F1><C-F1><C-F12>"},
    {"\x1b[1;2P\x1b[15;2~\x1b[21;2~\x1b[23;2~\x1b[24;2~", "<S-F1><S-F5><S-F10><S-F11><S-F12>"},
    {"\x1b[25~\x1b[29~\x1b[34~\x1b[23$\x1b[24$", "<S-F3><S-F6><S-F10><S-F11><S-F12>"},
    {"\x1b[1;3P\x1b[24;3~", "<A-F1><A-F12>"},
    {"\x1b[Z", "<S-Tab>"},
    {"\x1bOM\x1bOp\x1bOy\x1bOk", "<Enter>09+"},  // the keypad in application mode
    // Alt keys come as Esc and the key
    {"\x1b"
     "e\x1b"
     "E\x1bx\x1b"
     "1\x1b"
     "0\x1b-\x1b=",
     "<Alt-E><Alt-E><Alt-X><Alt-1><Alt-0><Alt-->"
     "<Alt-=>"},
    {"\x1bo\x1b"
     "a",
     "<Alt-O><Alt-A>"},
    {"\x1b\x7f\x1b\x08\x7f", "<Alt-BS><Alt-BS><BS>"},
    // Esc before a byte without an Alt key is Esc, then that key
    {"\x1b\x1b[A", "<Esc><Up>"},
    {"\x1b\r", "<Esc><Enter>"},
    {"\x1b.", "<Esc>."},
    // UTF-8 goes back to code page 437; what it lacks is dropped
    {"\xc3\xa9\xc2\xbd", "é½"},
    {"a\xe2\x82\xac"
     "b",
     "ab"},
    {"\xe2\x94\x82", "│"},
    {"\xf0\x9f\x98\x80x", "x"},
    // unknown or broken sequences are dropped whole
    {"\x1b[99~x", "x"},
    {"\x1b[<0;3;4Mx", "x"},
    {"\x1b[?1;2cx", "x"},
    {"\x1b[[Zx", "x"},
    {"\x1bOzx", "x"},
    {"\x1b[1;5\x1b[A", "<Up>"},
    {"\x80\xbfx", "x"},
    {"\xc3x", "x"},
};

std::string namesOf(const std::vector<KeyWord>& keys) {
  std::string text;
  for (KeyWord k : keys)
    text += keyName(k);
  return text;
}

std::string expected(std::string_view notation) {
  return namesOf(parseKeys(notation));
}

std::string printable(std::string_view bytes) {
  std::string text;
  for (unsigned char c : bytes)
    text += c == 0x1B               ? "ESC"
            : c < 0x20 || c >= 0x7F ? "\\x" + std::to_string(c) + " "
                                    : std::string(1, char(c));
  return text;
}

TEST(KeyDecoder, SequencesGiveTheirKeys) {
  for (const auto& c : kCases) {
    KeyDecoder decoder;
    EXPECT_EQ(namesOf(decoder.feed(c.bytes, 0)), expected(c.keys)) << printable(c.bytes);
    EXPECT_FALSE(decoder.deadline()) << printable(c.bytes) << ": bytes left over";
  }
}

// Bytes as they reach the decoder: each read with the moment it came.
struct Read {
  std::string_view bytes;
  uint64_t atMs;
};

// Runs the reads as the terminal backend does: it wakes at the decoder's deadline when
// no read comes first. With busy set it does not, as when the editor is working and
// only reads again later.
std::string decode(const std::vector<Read>& reads, bool busy = false) {
  KeyDecoder decoder;
  std::vector<KeyWord> keys;
  auto take = [&keys](const std::vector<KeyWord>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
  };
  for (const Read& r : reads) {
    if (auto deadline = decoder.deadline(); !busy && deadline && *deadline <= r.atMs)
      take(decoder.expire(*deadline));
    take(decoder.feed(r.bytes, r.atMs));
  }
  if (auto deadline = decoder.deadline()) take(decoder.expire(*deadline));
  EXPECT_FALSE(decoder.deadline()) << "bytes left over";
  return namesOf(keys);
}

// The longest gap allowed after a byte: an Esc's next byte comes within the Alt delay,
// any other within the sequence delay.
uint64_t longestGapAfter(char byte) {
  return byte == '\x1b' ? KeyDecoder::kAltDelayMs : KeyDecoder::kSequenceDelayMs;
}

TEST(KeyDecoder, SequencesSplitAtEveryByteGiveTheSameKeys) {
  for (const auto& c : kCases)
    for (bool slowest : {false, true}) {
      std::vector<Read> reads;
      uint64_t at = 1000;
      for (std::size_t i = 0; i < c.bytes.size(); ++i) {
        reads.push_back({c.bytes.substr(i, 1), at});
        if (slowest) at += longestGapAfter(c.bytes[i]);
      }
      EXPECT_EQ(decode(reads), expected(c.keys))
          << printable(c.bytes) << (slowest ? " with the longest gaps" : " at once");
    }
}

TEST(KeyDecoder, SequencesCutAtEachPointGiveTheSameKeys) {
  for (const auto& c : kCases)
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
      uint64_t gap = longestGapAfter(c.bytes[cut - 1]);
      EXPECT_EQ(decode({{c.bytes.substr(0, cut), 0}, {c.bytes.substr(cut), gap}}), expected(c.keys))
          << printable(c.bytes) << " cut after " << cut;
    }
}

// What an Esc and the bytes after it give, by the gap between them.
TEST(KeyDecoder, EscTimingDecidesBetweenEscAndAltKeys) {
  constexpr uint64_t kAlt = KeyDecoder::kAltDelayMs, kSeq = KeyDecoder::kSequenceDelayMs;
  struct Timing {
    std::vector<Read> reads;
    std::string_view keys;
  };
  const Timing cases[] = {
      // the same read, or within the Alt delay: an Alt key or a sequence
      {{{"\x1bx", 0}}, "<Alt-X>"},
      {{{"\x1b", 0}, {"x", 0}}, "<Alt-X>"},
      {{{"\x1b", 0}, {"x", kAlt}}, "<Alt-X>"},
      {{{"\x1b", 0}, {"[A", kAlt}}, "<Up>"},
      {{{"\x1b", 0}, {"O", kAlt}, {"P", kAlt + kSeq}}, "<F1>"},
      // later: the Esc key, then the bytes as keys of their own
      {{{"\x1b", 0}, {"x", kAlt + 1}}, "<Esc>x"},
      {{{"\x1b", 0}, {"x", 10}}, "<Esc>x"},
      {{{"\x1b", 0}, {"x", 30}}, "<Esc>x"},
      {{{"\x1b", 0}, {"[A", kAlt + 1}}, "<Esc>[A"},
      {{{"\x1b", 0}, {"O", kAlt + 1}}, "<Esc>O"},
      {{{"\x1b", 0}, {"\x1b", 20}, {"x", 21}}, "<Esc><Alt-X>"},
      {{{"\x1b", 0}, {"\x1b", 20}, {"x", 40}}, "<Esc><Esc>x"},
      // a begun sequence waits for its rest, from each byte to the next
      {{{"\x1b[", 0}, {"1;5", kSeq}, {"D", 2 * kSeq}}, "<C-Left>"},
      {{{"\x1b[", 0}, {"A", kSeq + 1}}, "A"},
      {{{"\x1bO", 0}, {"P", kSeq + 1}}, "<Alt-O>P"},
      {{{"\xe2\x82", 0}, {"\xac", kSeq + 1}}, ""},
  };
  for (const auto& c : cases) {
    std::string reads;
    for (const Read& r : c.reads)
      reads += printable(r.bytes) + "@" + std::to_string(r.atMs) + " ";
    EXPECT_EQ(decode(c.reads), expected(c.keys)) << reads;
    EXPECT_EQ(decode(c.reads, true), expected(c.keys)) << reads << "read late";
  }
}

TEST(KeyDecoder, HeldBackBytesAreDecidedAtTheirDeadline) {
  struct Held {
    std::string_view bytes, keys;
    uint64_t delay;
  };
  const Held cases[] = {
      {"\x1b", "<Esc>", KeyDecoder::kAltDelayMs},
      {"\x1bO", "<Alt-O>", KeyDecoder::kSequenceDelayMs},  // no other way to tell Alt-O
      {"\x1b[", "", KeyDecoder::kSequenceDelayMs},
      {"\x1b[1;5", "", KeyDecoder::kSequenceDelayMs},
      {"\xe2\x82", "", KeyDecoder::kSequenceDelayMs},
  };
  for (const auto& c : cases) {
    KeyDecoder decoder;
    EXPECT_TRUE(decoder.feed(c.bytes, 1000).empty()) << printable(c.bytes);
    ASSERT_TRUE(decoder.deadline()) << printable(c.bytes);
    EXPECT_EQ(*decoder.deadline(), 1000 + c.delay + 1) << printable(c.bytes);
    EXPECT_TRUE(decoder.expire(1000 + c.delay).empty()) << printable(c.bytes);
    EXPECT_EQ(namesOf(decoder.expire(1000 + c.delay + 1)), expected(c.keys)) << printable(c.bytes);
    EXPECT_FALSE(decoder.deadline()) << printable(c.bytes);
    EXPECT_EQ(decoder.feed("A", 2000), parseKeys("A")) << printable(c.bytes) << ": not held back";
  }
}

// The bytes of a paste between its brackets.
std::string bracketed(std::string_view inside) {
  return "\x1b[200~" + std::string(inside) + "\x1b[201~";
}

// The paste's text with its bytes shown as their glyphs, line ends as \r.
std::string shown(std::string_view pasted) {
  std::string text;
  for (unsigned char c : pasted) {
    if (c == '\r')
      text += "\\r";
    else if (c == '\t')
      text += "\\t";
    else
      appendUtf8(text, cp437ToUnicode(c));
  }
  return text;
}

TEST(KeyDecoderPaste, APasteIsOneKeyWordAndItsText) {
  struct Case {
    std::string_view inside;
    std::string_view text;  // as shown() writes it
  };
  const Case cases[] = {
      {"plain text", "plain text"},
      {"a\rb\nc\r\nd", "a\\rb\\rc\\rd"},  // every kind of line end is one CR
      {"\r\r\n\n\r", "\\r\\r\\r\\r"},
      {"    if (x)\r\n\tgo();", "    if (x)\\r\\tgo();"},  // blanks and tabs as they are
      {"\xc3\xa9\xc2\xbd\xe2\x94\x82", "é½│"},             // UTF-8 as typed
      {"a\xe2\x82\xac\xf0\x9f\x98\x80"
       "b",
       "ab"},                               // what the code page lacks
      {"\x01\x08\x7f\x1a\x0c", ""},         // control characters
      {std::string_view("x\0y", 3), "xy"},  // NUL
      {"\xe2\x98\xba\xe2\x99\xaa", ""},     // glyphs the code page keeps below 20h
      {"\xc3x\x80y", "xy"},                 // broken UTF-8
      // Escape sequences are no keys here: the Esc goes, the rest is text.
      {"\x1b[A\x1bOP\x1b[3~", "[AOP[3~"},
      {"\x1b[200~\x1b[201x\x1b\x1b[20", "[200~[201x[20"},
      {"\x1b", ""},
  };
  for (const auto& c : cases) {
    std::string bytes = "a" + bracketed(c.inside) + "b";
    KeyDecoder decoder;
    EXPECT_EQ(namesOf(decoder.feed(bytes, 0)), "a<Paste>b") << printable(bytes);
    EXPECT_EQ(shown(decoder.takePaste()), c.text) << printable(bytes);
    EXPECT_FALSE(decoder.deadline()) << printable(bytes);
  }
}

TEST(KeyDecoderPaste, ReadsSplitAtAnyBytesGiveTheSameKeysAndText) {
  const std::string bytes =
      "^" + bracketed("  x = \xc3\xa9;\r\n\tgo(\x1b[A);\r") + "\x1b[B" + bracketed("\n") + "z";
  KeyDecoder whole;
  const std::string keys = namesOf(whole.feed(bytes, 0));
  ASSERT_EQ(keys, "<caret><Paste><Down><Paste>z");
  const std::string first = whole.takePaste(), second = whole.takePaste();
  ASSERT_EQ(shown(first), "  x = é;\\r\\tgo([A);\\r");
  ASSERT_EQ(second, "\r");
  // Three reads, cut at every pair of byte boundaries.
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    for (std::size_t j = i; j <= bytes.size(); ++j) {
      KeyDecoder decoder;
      std::vector<KeyWord> got = decoder.feed(std::string_view(bytes).substr(0, i), 0);
      for (KeyWord k : decoder.feed(std::string_view(bytes).substr(i, j - i), 1))
        got.push_back(k);
      for (KeyWord k : decoder.feed(std::string_view(bytes).substr(j), 2))
        got.push_back(k);
      ASSERT_EQ(namesOf(got), keys) << "cut at " << i << " and " << j;
      ASSERT_EQ(decoder.takePaste(), first) << "cut at " << i << " and " << j;
      ASSERT_EQ(decoder.takePaste(), second) << "cut at " << i << " and " << j;
    }
  }
}

TEST(KeyDecoderPaste, AnUnterminatedPasteEndsAtTheDelayWithWhatCame) {
  struct Case {
    std::string_view bytes;
    std::string_view text;
  };
  const Case cases[] = {
      {"\x1b[200~abc", "abc"},
      {"\x1b[200~abc\r", "abc\\r"},
      {"\x1b[200~abc\x1b[20", "abc"},   // part of the closing sequence goes
      {"\x1b[200~abc\xe2\x94", "abc"},  // part of a character too
      {"\x1b[200~", ""},
  };
  for (const auto& c : cases) {
    KeyDecoder decoder;
    EXPECT_TRUE(decoder.feed(c.bytes, 1000).empty()) << printable(c.bytes);
    ASSERT_TRUE(decoder.deadline()) << printable(c.bytes);
    EXPECT_EQ(*decoder.deadline(), 1000 + KeyDecoder::kPasteDelayMs + 1) << printable(c.bytes);
    EXPECT_TRUE(decoder.expire(1000 + KeyDecoder::kPasteDelayMs).empty())
        << "the Esc delays do not end a paste: " << printable(c.bytes);
    EXPECT_EQ(namesOf(decoder.expire(1000 + KeyDecoder::kPasteDelayMs + 1)), "<Paste>")
        << printable(c.bytes);
    EXPECT_EQ(shown(decoder.takePaste()), c.text) << printable(c.bytes);
    EXPECT_FALSE(decoder.deadline()) << printable(c.bytes);
    EXPECT_EQ(decoder.feed("\x1b[A", 3000), parseKeys("<Up>"))
        << "keys are keys again: " << printable(c.bytes);
  }
}

TEST(KeyDecoderPaste, EachByteOfAPasteRestartsTheDelay) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.feed("\x1b[200~ab", 1000).empty());
  EXPECT_TRUE(decoder.feed("c", 1400).empty());
  EXPECT_TRUE(decoder.expire(1000 + KeyDecoder::kPasteDelayMs + 1).empty());
  EXPECT_EQ(decoder.feed("d\x1b[201~", 1800), parseKeys("<Paste>"));
  EXPECT_EQ(decoder.takePaste(), "abcd");
}

TEST(KeyDecoderPaste, APasteLongerThanAnyTextIsCutAndStaysTooLong) {
  KeyDecoder decoder;
  const std::string inside(KeyDecoder::kMaxPaste + 1000, 'x');
  EXPECT_EQ(decoder.feed(bracketed(inside), 0), parseKeys("<Paste>"));
  EXPECT_EQ(decoder.takePaste().size(), KeyDecoder::kMaxPaste);
}

}  // namespace
}  // namespace pc
