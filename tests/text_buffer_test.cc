// The text and the LineBuffer: loading and storing lines, ResizeText and the positions
// that follow it, the low-space warning and running out of space.
#include "core/text_buffer.h"

#include <gtest/gtest.h>

#include "tests/core_host.h"

namespace core {
namespace {

using State = CoreHost::State;

std::string lineBuffer(int from, int count) {
  std::string out;
  for (int c = from; c < from + count; ++c) {
    uint8_t b = wa().LineBuffer[c];
    out += b == kTabFill ? '~' : char(b);
  }
  return out;
}

TEST(LoadLine, TabsExpandToTheNextMultipleOfEightWithFillBytes) {
  struct Case {
    const char* text;
    const char* image;
  };
  const Case cases[] = {
      {"abc\tX\r\n", "abc\t~~~~X  "},
      {"abcdefg\tX\r\n", "abcdefg\tX  "},
      {"\t\tY\r\n", "\t~~~~~~~\t~~"},
      {"ab\rhid\tden\r\n", "ab         "},  // nothing after a lone CR is loaded
  };
  for (const auto& c : cases) {
    CoreHost host(c.text);
    host.command([] { LoadLine(); });
    EXPECT_EQ(lineBuffer(0, 11), c.image) << c.text;
    EXPECT_EQ(wa().LoadedLength, std::string(c.text).find('\r') + 1) << c.text;
  }
}

TEST(RetabLine, ACharacterTypedInFrontOfATabShortensItsFill) {
  CoreHost host("abc\tX\r\n");
  ASSERT_EQ(host.edit("x"), State::Paused);
  EXPECT_EQ(lineBuffer(0, 10), "xabc\t~~~X ");
  ASSERT_EQ(host.type("^KD"), State::Finished);
  EXPECT_EQ(host.text(), "xabc\tX\r\n");
}

TEST(StoreLine, AnUnchangedLineIsNormalisedWithoutMarkingTheTextChanged) {
  using namespace std::string_literals;
  struct Case {
    std::string text, stored;
  };
  const Case cases[] = {
      {"abc   \r\nnext", "abc\r\nnext\r"},         // trailing blanks go
      {"abc\nnext", "abc\r\nnext\r"},              // a bare LF gets its CR
      {"a\0b\r\nnext"s, "ab\r\nnext\r"},           // NUL bytes go with the fill
      {"ab\rhidden\nnext", "ab\rhidden\nnext\r"},  // text after a lone CR stays where it is
  };
  for (const auto& c : cases) {
    CoreHost host(c.text);
    host.command([] {
      LoadLine();
      StoreLine();
    });
    EXPECT_EQ(host.text(), c.stored) << c.text;
    EXPECT_EQ(host.control.ChangeFlags & kTextChanged, 0);
  }
}

TEST(StoreLine, TypingInTheLineMovesATrackedPositionByTheLinesChange) {
  // A marker on the fifth character, two characters typed in front of it or behind it.
  struct Case {
    const char* keys;
    char under;
  };
  for (const auto& c :
       {Case{"xy", 'e'}, Case{"<Right><Right><Right><Right><Right><Right>xy", 'x'}}) {
    CoreHost host("abcdefgh\r\n");
    wa().Marker[0] = wa().textStart() + 4;  // markers are positions, kept between calls
    // Typed through the real loop; leaving stores the line.
    host.edit(std::string(c.keys) + "^KD");
    ASSERT_EQ(host.exitCode(), -1);
    EXPECT_EQ(wa().at(wa().Marker[0]), c.under) << c.keys;
  }
}

TEST(LoadLine, LinesOfUpTo248ColumnsFitAndLongerOnesAreBroken) {
  CoreHost fits(std::string(248, 'a') + "\r\n");
  fits.command([] { LoadLine(); });
  EXPECT_EQ(wa().LoadedLength, 249);
  EXPECT_EQ(fits.trimmed(0), "");

  std::string line;
  for (int i = 0; i < 249; ++i)
    line += char('A' + i % 26);
  CoreHost tooLong(line + "\r\n");
  ASSERT_EQ(tooLong.command([] { LoadLine(); }), State::Paused);
  EXPECT_EQ(tooLong.trimmed(0), "Line too long - CR inserted. Press <ESC>");
  EXPECT_EQ(tooLong.attribute(0, 0), 0x70);
  ASSERT_EQ(tooLong.type("x<Esc>"), State::Finished);
  EXPECT_EQ(tooLong.text(), line.substr(0, 242) + "\r\n" + line.substr(242) + "\r\n\r");
  EXPECT_EQ(wa().LoadedLength, 243);
}

TEST(LoadLine, ALineTooLongIsBrokenAfterTheCharactersThatBeginInTheFirst242Columns) {
  // The tab in column 240 begins there; its fill up to column 247 does not count.
  const std::string first = std::string(240, 'a') + "\t", rest(20, 'b');
  CoreHost host(first + rest + "\r\n");
  ASSERT_EQ(host.edit(), State::Paused);
  EXPECT_EQ(host.trimmed(0), "Line too long - CR inserted. Press <ESC>");
  ASSERT_EQ(host.type("<Esc>^KD"), State::Finished);
  EXPECT_EQ(host.text(), first + "\r\n" + rest + "\r\n");
}

TEST(LoadLine, ALineTooLongThatCannotBeBrokenKeepsEveryByteWhenLeft) {
  std::string line;
  for (int i = 0; i < 300; ++i)
    line += char('A' + i % 26);
  // One byte free once the line end is appended: the break needs two.
  CoreHost host(line + "\r\nZ", 3, uint16_t(kTextOffset + line.size() + 4 + 2));
  ASSERT_EQ(host.edit(), State::Paused);
  EXPECT_EQ(host.trimmed(0), "Line too long - CR inserted. Press <ESC>");
  host.type("<Esc>");
  EXPECT_EQ(host.trimmed(0), "ERROR: Out of space. Press <ESC>");
  ASSERT_EQ(host.type("<Esc><Down>^KD"), State::Finished);
  // The LineBuffer held the first 250 columns; the rest stays in the text behind their CR.
  EXPECT_EQ(host.text(), line.substr(0, 250) + "\r" + line.substr(250) + "\r\nZ");
}

TEST(ResizeText, TrackedPositionsFollowAndNeverFallBelowTheTextStart) {
  CoreHost host("0123456789\r\n");
  host.command([] {
    WorkArea& w = wa();
    Position s = w.textStart();
    w.Marker[0] = s;      // at the point of insertion: stays
    w.Marker[1] = s + 5;  // behind it: moves
    w.setBlockBegin(s + 2);
    ResizeText(s, 3);
    EXPECT_EQ(w.Marker[0], s);
    EXPECT_EQ(w.Marker[1], s + 8);
    EXPECT_EQ(w.blockBegin(), s + 5);
    ResizeText(s, -3);
    EXPECT_EQ(w.Marker[1], s + 5);
    w.Marker[2] = s + 1;  // inside a removal at the text start
    ResizeText(s, -4);
    EXPECT_EQ(w.Marker[2], s);
    EXPECT_EQ(w.Marker[1], s + 1);
  });
  EXPECT_EQ(host.text(), "456789\r\n\r");
}

class LowSpace : public ::testing::Test {
 protected:
  // Room for 1000 text bytes; the text and its appended CR take 101.
  CoreHost host{std::string(100, 'x'), 3, uint16_t(kTextOffset + 1000 + 1)};
};

TEST_F(LowSpace, WarnsBelow500FreeBytesAndGoesOn) {
  ASSERT_EQ(host.command([&] {
    ResizeText(wa().textStart(), 1000 - 101 - 500);
    EXPECT_EQ(host.trimmed(0), "") << "exactly 500 left: no warning";
    ResizeText(wa().textStart(), 1);
  }),
            State::Finished);
  EXPECT_EQ(host.trimmed(0), "WARNING: 499 byte(s) left");
  EXPECT_EQ(host.attribute(0, 0), 0x70);
  EXPECT_TRUE(wa().EditState & kMessageShown);
}

TEST_F(LowSpace, AGrowthPastTheLimitIsRefusedAndChangesNothing) {
  Position end{};
  ASSERT_EQ(host.command([&] {
    end = wa().textEnd();
    ResizeText(wa().textStart(), 1000 - 101 + 1);
  }),
            State::Paused);
  EXPECT_EQ(host.trimmed(0), "ERROR: Out of space. Press <ESC>");
  EXPECT_EQ(wa().textEnd(), end);
  host.type("<Esc>");
  EXPECT_EQ(host.exitCode(), CoreHost::kRoutineAbandoned);
  EXPECT_EQ(host.text(), std::string(100, 'x') + "\r");
}

TEST(LineBufferColumns, BlockMarksMoveWithInsertedAndDeletedColumns) {
  CoreHost host("abcdefghij\r\n");
  host.command([] {
    WorkArea& w = wa();
    w.setBlockBegin(w.textStart() + 5);
    LoadLine();
    EXPECT_EQ(w.LineBlockBegin.index(), 5);
    DeleteColumn(Column(5));
    EXPECT_EQ(w.LineBlockBegin.index(), 4);
    InsertColumn(Column(4));
    EXPECT_EQ(w.LineBlockBegin.index(), 5);
    DeleteColumn(Column(0));
    DeleteColumn(Column(0));
    DeleteColumn(Column(0));
    DeleteColumn(Column(0));
    DeleteColumn(Column(0));
    DeleteColumn(Column(0));
    EXPECT_EQ(w.LineBlockBegin.index(), 0) << "a mark in column 0 stays there";
  });
}

}  // namespace
}  // namespace core
