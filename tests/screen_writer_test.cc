// The terminal writer: the exact bytes it sends for paints, edits inside a row, scrolls,
// the status row, renditions and the cursor.
#include "platform/terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pc {
namespace {

constexpr uint8_t kText = 0x1E;   // yellow on blue: ESC[0;93;44m
constexpr uint8_t kPlain = 0x07;  // light grey on black

struct ScreenWriterTest : ::testing::Test {
  static constexpr int kRows = 4, kColumns = 10;
  TextGeometry geometry{kColumns, kRows, kColourSegment};
  std::vector<uint8_t> memory = std::vector<uint8_t>(kRows * kColumns * 2);
  TerminalTraits traits;
  ScreenWriter writer{traits, kRows, kColumns};
  ColourDepth depth = ColourDepth::Sixteen;
  int cursorRow = 0, cursorColumn = 0;
  bool cursorVisible = true;
  RecordedScrolls scrolls;

  ScreenWriterTest() { clear(kText); }

  void clear(uint8_t attribute) {
    for (int r = 0; r < kRows; ++r)
      put(r, 0, std::string(kColumns, ' '), attribute);
  }
  void put(int row, int column, const std::string& text, uint8_t attribute = kText) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      std::size_t offset = std::size_t(row) * geometry.bytesPerRow() + 2 * (column + i);
      memory[offset] = uint8_t(text[i]);
      memory[offset + 1] = attribute;
    }
  }
  void cursor(int row, int column) {
    cursorRow = row;
    cursorColumn = column;
  }
  // The page scrolled as the BIOS does it, and recorded.
  void scroll(int lines, uint8_t attribute, ScreenRect rect) {
    for (int n = 0; n < std::abs(lines); ++n) {
      if (lines > 0) {
        for (int r = rect.top; r < rect.bottom; ++r)
          copyRow(r + 1, r);
        put(rect.bottom, 0, std::string(kColumns, ' '), attribute);
      } else {
        for (int r = rect.bottom; r > rect.top; --r)
          copyRow(r - 1, r);
        put(rect.top, 0, std::string(kColumns, ' '), attribute);
      }
    }
    scrolls.kept[scrolls.count++] = {lines, attribute, rect};
  }
  void copyRow(int from, int to) {
    std::copy_n(&memory[std::size_t(from) * geometry.bytesPerRow()], geometry.bytesPerRow(),
                &memory[std::size_t(to) * geometry.bytesPerRow()]);
  }
  std::string present() {
    PageView page{geometry, memory, depth, cursorRow, cursorColumn, cursorVisible, scrolls};
    scrolls = {};
    return writer.present(page);
  }
  // A first paint of rows of text, the cursor at the end of the last.
  void paint(const std::vector<std::string>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r)
      put(int(r), 0, rows[r]);
    present();
  }
};

TEST_F(ScreenWriterTest, FirstPaintErasesToTheCommonestBlankAndWritesTheRest) {
  put(0, 0, "STATUS" + std::string(kColumns - 6, ' '), 0x70);
  put(1, 0, "Hello");
  cursor(1, 5);
  EXPECT_EQ(present(),
            "\x1b[r\x1b[0;93;44m\x1b[2J\nHello\x1b"
            "7\x1b[H\x1b[30;47mSTATUS\x1b[K\x1b"
            "8");
  EXPECT_EQ(present(), "") << "nothing changed, nothing sent, no reset at the end";
}

TEST_F(ScreenWriterTest, BlanksOfTheEraseColourCostNothingOnAFreshScreen) {
  cursor(3, 9);
  EXPECT_EQ(present(), "\x1b[r\x1b[0;93;44m\x1b[2J\x1b[4;10H");
}

TEST_F(ScreenWriterTest, WithoutBackColourEraseBlanksAreWritten) {
  ScreenWriter plain({.backColourErase = false}, kRows, kColumns);
  clear(kPlain);
  put(1, 0, "ab", kPlain);
  cursor(1, 2);
  PageView page{geometry, memory, depth, cursorRow, cursorColumn, true, {}};
  std::string blanks(kColumns, ' ');
  EXPECT_EQ(plain.present(page), "\x1b[r\x1b[2J\x1b[0;37;40m" + blanks +
                                     "\n\rab\x1b"
                                     "7" +
                                     std::string(8, ' ') + "\n\r" + blanks + "\n\r" + blanks +
                                     "\x1b"
                                     "8")
      << "the cursor saved where it passes its place";
}

TEST_F(ScreenWriterTest, EditsInsideARow) {
  struct Case {
    const char* name;
    std::string before, after;
    int cursorFrom, cursorTo;
    std::string sent;
  };
  for (const auto& c : {
           Case{"insertion at the cursor", "abcdefgh", "abXcdefgh", 2, 3, "\x1b[@X"},
           Case{"deletion at the cursor", "abcdefgh", "abdefgh", 2, 2, "\x1b[P"},
           Case{"deletion of a full row takes the blank in at the edge", "abcdefghij", "abdefghij",
                2, 2, "\x1b[P"},
           Case{"a changed cell", "abcdefgh", "abZdefgh", 2, 3, "Z"},
           Case{"an unchanged gap is written through", "abcdefgh", "aXcYefgh", 1, 4, "XcY"},
           Case{"a cut tail is erased", "abcdefgh", "ab", 2, 2, "\x1b[K"},
           Case{"a far change is reached by a column move", "abcdefgh", "abcdefgZ", 0, 0,
                "\x1b[8GZ\r"},
       }) {
    ScreenWriter w(traits, kRows, kColumns);
    clear(kText);
    put(1, 0, c.before);
    cursor(1, c.cursorFrom);
    w.present({geometry, memory, depth, cursorRow, cursorColumn, true, {}});
    clear(kText);
    put(1, 0, c.after);
    cursor(1, c.cursorTo);
    EXPECT_EQ(w.present({geometry, memory, depth, cursorRow, cursorColumn, true, {}}), c.sent)
        << c.name;
  }
}

TEST_F(ScreenWriterTest, StatusRowIsWrittenFromASavedCursor) {
  paint({"Col 1", "text"});
  cursor(2, 3);
  present();
  put(0, 4, "2");
  put(2, 3, "x");
  cursor(2, 4);
  EXPECT_EQ(present(),
            "x\x1b"
            "7\x1b[2A2\x1b"
            "8");
}

TEST_F(ScreenWriterTest, StatusRowInOrderWhenTheCursorIsOnIt) {
  paint({"Col 1"});
  cursor(0, 5);
  present();
  put(0, 4, "2");
  EXPECT_EQ(present(), "\b2");
}

TEST_F(ScreenWriterTest, ScrollUpInARegionKeptBetweenPresents) {
  paint({"status", "one", "two", "three"});
  cursor(3, 0);
  present();
  ScreenRect text{1, 0, 3, kColumns - 1};
  scroll(1, kText, text);
  put(3, 0, "four");
  EXPECT_EQ(present(), "\x1b[2;4r\x1b[S\n\n\nfour\r");
  scroll(1, kText, text);
  put(3, 0, "five");
  EXPECT_EQ(present(), "\nfive\r") << "the region stays; a line feed on its bottom margin scrolls";
}

TEST_F(ScreenWriterTest, CursorSavedBeforeAScrollThatLeavesItInPlace) {
  paint({"Line 1", "one", "two", "three"});
  cursor(2, 2);
  present();
  scroll(1, kText, {1, 0, 3, kColumns - 1});
  put(3, 0, "four");
  put(0, 5, "2");
  EXPECT_EQ(present(),
            "\x1b"
            "7\x1b[2;4r\x1b[S\x1b[6G2\x1b[4Hfour\x1b"
            "8");
}

TEST_F(ScreenWriterTest, ALineFeedScrollsFromJustAboveTheBottomMargin) {
  paint({"status", "one", "two", "three"});
  cursor(2, 2);
  present();
  ScreenRect text{1, 0, 3, kColumns - 1};
  scroll(1, kText, text);
  present();  // sets the region
  scroll(1, kText, text);
  put(3, 0, "four");
  EXPECT_EQ(present(),
            "\x1b"
            "7\n\n\rfour\x1b"
            "8");
}

TEST_F(ScreenWriterTest, ScrollsAwayFromTheMargins) {
  paint({"status", "one", "two", "three"});
  cursor(0, 0);
  present();
  ScreenRect text{1, 0, 3, kColumns - 1};
  scroll(-1, kText, text);
  EXPECT_EQ(present(), "\x1b[2;4r\x1b[T") << "DECSTBM homes the cursor";
  scroll(2, kText, text);
  EXPECT_EQ(present(), "\x1b[2S");
}

TEST_F(ScreenWriterTest, ScrollFillsInTheAttributeGiven) {
  paint({"status", "one", "two", "three"});
  cursor(0, 6);
  put(0, 0, "STATUS", 0x70);  // leaves the rendition at black on grey
  present();
  scroll(-1, kText, {1, 0, 3, kColumns - 1});
  EXPECT_EQ(present(), "\x1b[2;4r\x1b[93;44m\x1b[T\x1b[7G");
}

TEST_F(ScreenWriterTest, UnreplayableScrollsAreDiffed) {
  paint({"status", "one", "two", "three"});
  cursor(0, 0);
  present();
  scroll(1, kText, {1, 2, 3, kColumns - 1});  // part of the width
  EXPECT_EQ(present().find("\x1b[S"), std::string::npos);
  scroll(1, kText, {1, 0, 3, kColumns - 1});
  scrolls.lost = true;
  EXPECT_EQ(present().find("\x1b[2;4r"), std::string::npos)
      << "no region set when scrolls were lost";
}

TEST_F(ScreenWriterTest, RenditionChangesAreShortest) {
  cursor(1, 0);
  present();
  put(1, 0, "a", 0x1F);
  EXPECT_EQ(present(), "\x1b[97ma\r") << "only the foreground changed";
  put(1, 0, "a", 0x70);
  EXPECT_EQ(present(), "\x1b[30;47ma\r");
}

TEST_F(ScreenWriterTest, EightColoursDrawBrightAsBoldAndBlink) {
  depth = ColourDepth::Eight;
  clear(kPlain);
  put(0, 0, "a", 0x8F);
  cursor(0, 1);
  EXPECT_EQ(present(), "\x1b[r\x1b[0;37;40m\x1b[2J\x1b[1;5ma");
  put(0, 0, "a", 0x0F);
  EXPECT_EQ(present(), "\r\x1b[25ma");
}

TEST_F(ScreenWriterTest, MonochromeStylesAndHiddenCells) {
  depth = ColourDepth::None;
  clear(kPlain);
  put(0, 0, "u", 0x01);
  put(0, 1, "r", 0x70);
  put(0, 2, "h", 0x00);
  put(0, 3, "b", 0x8F);
  cursor(1, 0);
  EXPECT_EQ(present(), "\x1b[r\x1b[m\x1b[2J\x1b[4mu\x1b[0;7mr\x1b[C\x1b[0;1;5mb\n\r");
  put(0, 3, "b", kPlain);
  EXPECT_EQ(present(), "\x1b[1;4H\x1b[mb\n\r") << "a reset when shorter than the changes";
}

TEST_F(ScreenWriterTest, GlyphsAreSentAsUtf8) {
  put(0, 0, "\x01\xB3");
  cursor(0, 2);
  EXPECT_EQ(present(), "\x1b[r\x1b[0;93;44m\x1b[2J\u263A\u2502");
}

TEST_F(ScreenWriterTest, CursorVisibilityIsSentOnChangeOnly) {
  present();
  cursorVisible = false;
  EXPECT_EQ(present(), "\x1b[?25l");
  EXPECT_EQ(present(), "");
  cursorVisible = true;
  cursor(0, 20);
  EXPECT_EQ(present(), "") << "a cursor beyond the terminal stays hidden";
  cursor(0, 1);
  EXPECT_EQ(present(), "\x1b[C\x1b[?25h");
}

TEST_F(ScreenWriterTest, ASmallerTerminalShowsWhatFits) {
  ScreenWriter small(traits, 2, 4);
  put(0, 0, "abcdef");
  put(2, 0, "never");
  PageView page{geometry, memory, depth, 1, 0, true, {}};
  EXPECT_EQ(small.present(page), "\x1b[r\x1b[0;93;44m\x1b[2Jabcd\n\r");
  page.cursorRow = 3;
  EXPECT_EQ(small.present(page), "\x1b[?25l");
}

TEST_F(ScreenWriterTest, ATerminalWiderThanThePageKeepsItsOwnBlankBeyondIt) {
  struct Case {
    const char* name;
    std::string before, after;
    std::string sent;
  };
  for (const auto& c : {
           Case{"a cut tail is written, not erased to the terminal's edge", "abcdefgh", "ab",
                "      \x1b[3G"},
           Case{"an insertion would push a cell out past the page", "abcdefghij", "abXcdefghi",
                "Xcdefghi\x1b[3G"},
           Case{"a deletion would pull the terminal's blank in", "abcdefghij", "abdefghij",
                "defghij \x1b[3G"},
       }) {
    ScreenWriter wide(traits, kRows, kColumns + 2);
    clear(kText);
    put(1, 0, c.before);
    wide.present({geometry, memory, depth, 1, 2, true, {}});
    clear(kText);
    put(1, 0, c.after);
    EXPECT_EQ(wide.present({geometry, memory, depth, 1, 2, true, {}}), c.sent) << c.name;
  }
}

TEST_F(ScreenWriterTest, ATerminalOfOneRowIsNotHomedByTheRegionReset) {
  ScreenWriter one(traits, 1, kColumns);
  put(0, 0, "Hello");
  EXPECT_EQ(one.present({geometry, memory, depth, 0, 5, true, {}}),
            "\x1b[r\x1b[0;93;44m\x1b[2J\x1b[HHello");
}

TEST_F(ScreenWriterTest, ResizePaintsAfreshWithTheRegionReset) {
  paint({"status", "one"});
  scroll(1, kText, {1, 0, 3, kColumns - 1});
  present();
  writer.resize(kRows, kColumns);
  EXPECT_EQ(present(), "\x1b[r\x1b[2Jstatus\r");
}

TEST_F(ScreenWriterTest, LeavingRestoresRegionRenditionAndCursor) {
  EXPECT_EQ(writer.leave(), "\x1b[r\x1b[m\x1b[?25h");
}

}  // namespace
}  // namespace pc
