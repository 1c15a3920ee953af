// The console on standard streams: attribute colours, terminal sequences, plain text
// for pipes, and line input.
#include "platform/stream/stream_console.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <streambuf>

namespace pc {
namespace {

// Compares what the stream console writes, byte for byte, with the expected text. The colour codes
// and the choice of style are checked first as plain functions; then a StreamConsole runs over
// string streams, as a pipe or as a terminal, with or without colour. Where a test puts the
// console in a block of its own, the output is read after the block, because destroying the
// console may still write the colour reset. Line input and failing output come last.
TEST(AttributeSgr, CgaColoursTakeTheirAnsiNumbers) {
  struct Case {
    uint8_t attribute;
    const char* sgr;
  };
  // CGA counts blue as 1 and red as 4, ANSI the other way round. In 0x1E the foreground is bright
  // 6, which becomes 3 and so 93; the background 1 becomes 4 and so 44. The top bit gives a bright
  // background here, not blinking: 0x88 is 90;100.
  for (auto c :
       {Case{0x00, "\x1b[0;30;40m"}, Case{0x07, "\x1b[0;37;40m"}, Case{0x0F, "\x1b[0;97;40m"},
        Case{0x1E, "\x1b[0;93;44m"}, Case{0x21, "\x1b[0;34;42m"}, Case{0x36, "\x1b[0;33;46m"},
        Case{0x4C, "\x1b[0;91;41m"}, Case{0x53, "\x1b[0;36;45m"}, Case{0x65, "\x1b[0;35;43m"},
        Case{0x70, "\x1b[0;30;47m"}, Case{0x88, "\x1b[0;90;100m"}, Case{0x9A, "\x1b[0;92;104m"},
        Case{0xFF, "\x1b[0;97;107m"}}) {
    EXPECT_EQ(attributeSgr(c.attribute), c.sgr) << std::hex << int(c.attribute);
  }
}

TEST(StreamStyle, ColourNeedsATerminalAndNoNoColor) {
  struct Case {
    bool terminal;
    const char* noColour;
    bool colour;
  };
  // An empty NO_COLOR counts as unset. Without a terminal there is no colour whatever the variable
  // says.
  for (auto c : {Case{true, nullptr, true}, Case{true, "", true}, Case{true, "1", false},
                 Case{false, nullptr, false}, Case{false, "", false}}) {
    auto style = streamStyle(c.terminal, c.noColour);
    EXPECT_EQ(style.terminal, c.terminal);
    EXPECT_EQ(style.colour, c.colour)
        << c.terminal << " NO_COLOR=" << (c.noColour ? c.noColour : "unset");
  }
}

struct StreamConsoleTest : ::testing::Test {
  std::ostringstream out;
  std::istringstream in;
};

TEST_F(StreamConsoleTest, PlainTextEmulatesForwardMovesOnly) {
  {
    // The two flags of the style are terminal and colour, in this order.
    StreamConsole c(out, in, {false, false});
    c.textAttr(0x1E);
    c.clearScreen();
    // Column first and counted from 1, so three spaces come before the text.
    c.gotoXY(4, 1);
    c.write("ab");
    c.gotoXY(8, 1);  // right on the same line: spaces
    c.write("c");
    c.gotoXY(1, 1);  // back: ignored, text goes on where it stands
    c.write("d");
    c.gotoXY(3, 3);  // down: line ends, then spaces
    c.writeLine("e");
    c.writeLine();
    c.write("f\a\b");
    c.clearToLineEnd();
  }
  // After "ab" the column is 6, so going to 8 takes two spaces. Bell, backspace and the clearing
  // calls leave no trace.
  EXPECT_EQ(out.str(), "   ab  cd\n\n  e\n\nf");
}

TEST_F(StreamConsoleTest, PlainClearScreenOnlyRestartsTheTracking) {
  {
    StreamConsole c(out, in, {false, false});
    c.write("xyz");
    c.clearScreen();
    // "xyz" stays in the output, but the column counts from 1 again, so two spaces are added.
    c.gotoXY(3, 1);
    c.write("A");
    c.gotoXY(1, 2);
    c.write("B");
  }
  EXPECT_EQ(out.str(), "xyz  A\nB");
}

TEST_F(StreamConsoleTest, PlainWindowMovesTheOrigin) {
  {
    StreamConsole c(out, in, {false, false});
    c.window(3, 2, 40, 10);
    c.gotoXY(2, 1);
    c.write("W");
  }
  EXPECT_EQ(out.str(), "\n   W");
}

TEST_F(StreamConsoleTest, CodePage437ComesOutAsUtf8InBothModes) {
  for (bool terminal : {false, true}) {
    out.str("");
    {
      StreamConsole c(out, in, {terminal, false});
      // The length is given because the text ends in a NUL, which comes out as a space.
      c.write(std::string_view("\x01\xB3\xC4\x7F\x00", 5));
    }
    EXPECT_EQ(out.str(), "\u263A\u2502\u2500\u2302 ") << "terminal " << terminal;
  }
}

TEST_F(StreamConsoleTest, TerminalGetsCursorAndColourSequences) {
  {
    StreamConsole c(out, in, {true, true});
    // Nothing is sent yet: the colour waits for the next output that needs it, here the clearing
    // of the screen.
    c.textAttr(0x0F);
    c.clearScreen();
    c.gotoXY(20, 1);
    c.writeLine("T");
    c.textAttr(0x1E);
    c.textAttr(0x1E);
    c.write("a");
    c.write("b");  // same attribute: no new sequence
    c.textAttr(0x4F);
    c.textAttr(0x1E);  // changed and changed back before any output: nothing sent
    c.write("c");
    c.textAttr(0x70);
    // Clearing needs the pending colour too, so its sequence goes out ahead of the erase.
    c.clearToLineEnd();
    c.write("\a\b");
  }
  EXPECT_EQ(out.str(),
            "\x1b[0;97;40m\x1b[2J\x1b[1;1H\x1b[1;20HT\r\n"
            "\x1b[0;93;44mabc\x1b[0;30;47m\x1b[K\a\b\x1b[0m");
}

TEST_F(StreamConsoleTest, NoColourKeepsTheCursorSequences) {
  {
    StreamConsole c(out, in, {true, false});
    c.textAttr(0x1E);
    c.clearScreen();
    c.gotoXY(5, 7);
    c.write("x");
    c.clearToLineEnd();
  }
  EXPECT_EQ(out.str(), "\x1b[2J\x1b[1;1H\x1b[7;5Hx\x1b[K") << "no colour, so no reset either";
}

TEST_F(StreamConsoleTest, TerminalWindowOffsetsPositions) {
  {
    StreamConsole c(out, in, {true, false});
    c.window(11, 3, 50, 20);
    // Column 11 + 2 - 1 = 12 and row 3 + 4 - 1 = 6; the sequence names the row first.
    c.gotoXY(2, 4);
    c.clearScreen();
  }
  EXPECT_EQ(out.str(), "\x1b[3;11H\x1b[6;12H\x1b[2J\x1b[3;11H");
}

TEST_F(StreamConsoleTest, FinishResetsOnceAndColoursComeBackAfterIt) {
  StreamConsole c(out, in, {true, true});
  c.textAttr(0x1E);
  c.write("a");
  c.finish();
  c.finish();
  // The colour is sent again without a new textAttr, because finish left the terminal on its
  // default.
  c.write("b");
  EXPECT_EQ(out.str(), "\x1b[0;93;44ma\x1b[0m\x1b[0;93;44mb");
}

TEST_F(StreamConsoleTest, ReadLineEditsAndEndsAtLineFeed) {
  struct Case {
    const char* input;
    std::size_t maxLength;
    const char* line;
  };
  // Characters beyond the limit are dropped, yet editing goes on: in "abcd\be" with a limit of 3
  // the d is lost, the backspace removes the c and the e takes its place. A CR goes only when the
  // LF follows it.
  for (auto c : {Case{"abc\n", 255, "abc"}, Case{"abc\r\n", 255, "abc"}, Case{"ab\bc\n", 255, "ac"},
                 Case{"\x7f\x7fx\x7f"
                      "y\n",
                      255, "y"},
                 Case{"abcdef\n", 3, "abc"}, Case{"abcd\be\n", 3, "abe"},
                 Case{"a\rb\n", 255, "a\rb"}, Case{"tail", 255, "tail"}, Case{"", 255, ""}}) {
    // A case that runs to the end of its input can leave the stream's end flags set, and the next
    // would then read nothing.
    in.clear();
    in.str(c.input);
    StreamConsole console(out, in, {true, true});
    EXPECT_EQ(console.readLine(c.maxLength), c.line) << c.input;
  }
}

TEST_F(StreamConsoleTest, LinesAndKeysFollowEachOther) {
  in.str("one\ntwo\r\nk");
  StreamConsole c(out, in, {false, false});
  EXPECT_EQ(c.readLine(), "one");
  EXPECT_EQ(c.readLine(), "two");
  EXPECT_EQ(c.readKey(), 'k');
  EXPECT_EQ(c.readKey(), 0x1A) << "end of input";
  EXPECT_EQ(c.readLine(), "");
}

// A stream that takes so many bytes, then fails as a full disk does.
class FillingBuffer : public std::streambuf {
 public:
  explicit FillingBuffer(std::size_t room) : room_(room) {}

 protected:
  // The buffer has no put area, so each byte arrives here and is counted.
  int_type overflow(int_type c) override {
    if (room_ == 0) {
      errno = ENOSPC;
      return traits_type::eof();
    }
    --room_;
    return traits_type::not_eof(c);
  }

 private:
  std::size_t room_;
};

TEST(StreamConsoleOutput, AFailedWriteIsKeptAndReportedOnceTheConsoleFinishes) {
  struct Case {
    std::size_t room;
    int error;  // what finish reports; 0 for success
  };
  for (const Case& c : {Case{1000, 0}, Case{10, ENOSPC}, Case{0, ENOSPC}}) {
    SCOPED_TRACE(c.room);
    FillingBuffer buffer(c.room);
    std::ostream out(&buffer);
    std::istringstream in;
    StreamConsole console(out, in, StreamStyle{});
    // With room for ten bytes the failure falls inside this line, with none on its first byte.
    console.writeLine("a line of more than ten bytes");
    errno = EBADF;  // later calls leave errno to chance; the first failure's is kept
    console.writeLine("another");
    EXPECT_EQ(console.finish(), c.error == 0);
    EXPECT_EQ(console.outputError(), c.error);
  }
}

}  // namespace
}  // namespace pc
