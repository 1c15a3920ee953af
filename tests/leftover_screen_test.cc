// The text a program leaves on its screen, and the video mode a terminal starts in.
#include "platform/terminal/leftover_screen.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"
#include "platform/pc/display_mode.h"

namespace pc {
namespace {

struct LeftoverScreenTest : ::testing::Test {
  HeadlessPc machine;
  // Writes with the cursor moved by hand for each byte, and leaves it behind the last one. That
  // cursor does not reach leftover(), which takes its row as an argument.
  void put(uint8_t row, uint8_t column, std::string_view bytes) {
    machine.pc().video.setCursor(row, column);
    for (char c : bytes) {
      machine.pc().video.writeCharAttr(uint8_t(c), 0x1E);
      machine.pc().video.setCursor(row, ++column);
    }
  }
  std::string leftover(int cursorRow = 0) {
    return leftoverText(machine.pc().screen, machine.pc().video.geometry(), cursorRow);
  }
};

TEST_F(LeftoverScreenTest, BlankScreenLeavesNothing) {
  EXPECT_EQ(leftover(), "");
  // The length is given because the text starts with a zero byte, which would otherwise end it.
  put(3, 0, std::string("\0\xff  ", 4));
  EXPECT_EQ(leftover(), "") << "00h and FFh show as blanks";
}

TEST_F(LeftoverScreenTest, RowsDownToTheLastNonBlankOne) {
  put(0, 0, "KSEDIT");
  put(2, 4, "x");
  put(24, 0, "Error: disk full");
  // Row 2 ends with its own line feed; the 21 more stand for the blank rows 3 to 23.
  std::string expected = "KSEDIT\n\n    x\n" + std::string(21, '\n') + "Error: disk full\n";
  EXPECT_EQ(leftover(), expected);
}

TEST_F(LeftoverScreenTest, BlankRowsAboveTheCursorCount) {
  EXPECT_EQ(leftover(7), "") << "a blank screen leaves nothing wherever the cursor is";
  put(1, 0, "ERROR");
  struct Case {
    int cursorRow;
    std::string expected;
  };
  // The text ends on row 1, and blank rows between it and the cursor's row are added. Row 2 adds
  // none, row 3 adds one and row 24 adds 22. Row 30 lies below the screen and adds 23, the rows 2
  // to 24 that exist.
  for (const auto& c : {Case{0, "\nERROR\n"}, Case{2, "\nERROR\n"}, Case{3, "\nERROR\n\n"},
                        Case{5, "\nERROR\n\n\n\n"}, Case{24, "\nERROR\n" + std::string(22, '\n')},
                        Case{30, "\nERROR\n" + std::string(23, '\n')}})
    EXPECT_EQ(leftover(c.cursorRow), c.expected) << "cursor on row " << c.cursorRow;
}

TEST_F(LeftoverScreenTest, GlyphsComeOutAsUtf8) {
  put(1, 0, "\xc9\xcd\xbb\x01 \x82");
  EXPECT_EQ(leftover(), "\n╔═╗☺ é\n");
}

TEST_F(LeftoverScreenTest, FollowsTheModeInUse) {
  machine.pc().video.setMode(1);
  // Column 39 is the last of a 40-column row, so the 39 blanks before it must be kept.
  put(0, 39, "z");
  EXPECT_EQ(leftover(), std::string(39, ' ') + "z\n");
  machine.pc().video.setMode(7);
  put(0, 79, "m");
  EXPECT_EQ(leftover(), std::string(79, ' ') + "m\n") << "mode 7 shows the monochrome memory";
}

TEST(DisplayMode, StartupModeByWidthAndColour) {
  struct Case {
    int columns;
    bool colour;
    uint8_t mode;
  };
  // The border is at 80 columns: 79 already gives a 40-column mode. Without colour the same border
  // chooses between modes 7 and 0.
  for (auto c : {Case{80, true, 3}, Case{200, true, 3}, Case{79, true, 1}, Case{40, true, 1},
                 Case{20, true, 1}, Case{80, false, 7}, Case{132, false, 7}, Case{60, false, 0}})
    EXPECT_EQ(startupModeFor(c.columns, c.colour), c.mode) << c.columns << " " << c.colour;
}

}  // namespace
}  // namespace pc
