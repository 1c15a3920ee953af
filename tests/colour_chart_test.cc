// The colour chart on the PC's own screen: title, the 256 numbers, their colours, and
// where the next output goes.
#include "colortool/colour_chart.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"
#include "platform/pc/screen_console.h"

namespace pc {
namespace {

// Runs the colour chart to its end on a headless machine before each test, then reads the result
// back from the screen. The test bodies only inspect what SetUp left behind: characters,
// attributes, the cursor and the console's current attribute. The console is built on the
// machine's PC, so the machine must be declared first and outlive it.
struct ColourChartTest : ::testing::Test {
  HeadlessPc machine;
  ScreenConsole console{machine.pc()};

  void SetUp() override {
    console.textAttr(0x4E);  // whatever was set before, the chart clears in white on black
    console.clearScreen();
    // A fatal failure here makes GoogleTest skip the test body, so no test reads a half-drawn
    // screen.
    ASSERT_EQ(machine.backend().run([&] { return RunColourChart(console); }),
              HeadlessBackend::State::Finished);
  }
};

TEST_F(ColourChartTest, TitleStandsAtColumn20OfRow1) {
  std::string title = "*** KESTREL Set color ***";
  ASSERT_EQ(title.size(), 25u);
  // 19 blanks, 25 title characters and 36 blanks fill the 80 columns; the title's last cell is
  // therefore column 43.
  EXPECT_EQ(machine.text(0), std::string(19, ' ') + title + std::string(36, ' '));
  EXPECT_EQ(machine.attribute(0, 19), 0x0F);
  EXPECT_EQ(machine.attribute(0, 43), 0x0F);
  EXPECT_EQ(machine.text(1), std::string(80, ' '));
}

TEST_F(ColourChartTest, RowsHoldSixteenRightAlignedNumbers) {
  for (int r = 0; r < 16; ++r) {
    std::string expected;
    for (int j = 0; j < 16; ++j) {
      std::string number = std::to_string(16 * r + j);
      expected += std::string(4 - number.size(), ' ') + number;
    }
    EXPECT_EQ(machine.text(2 + r), expected + std::string(16, ' ')) << "chart row " << r;
  }
  EXPECT_EQ(machine.text(2).substr(0, 8), "   0   1");
  EXPECT_EQ(machine.text(17).substr(60), " 255" + std::string(16, ' '));
  for (int r : {18, 19, 24})
    EXPECT_EQ(machine.text(r), std::string(80, ' ')) << r;
}

TEST_F(ColourChartTest, EachValueIsInItsOwnAttribute) {
  // 136 is 16 * 8 + 8, so it stands in row 2 + 8 = 10 from column 32. All four cells are checked,
  // since the padding blanks carry the colour too.
  for (int value : {0, 30, 136, 255}) {
    int row = 2 + value / 16, first = 4 * (value % 16);
    for (int column = first; column < first + 4; ++column)
      EXPECT_EQ(machine.attribute(row, column), value) << "value " << value << " column " << column;
  }
  EXPECT_EQ(machine.attribute(2, 64), 0x0F) << "beyond the chart the clear's white on black stays";
  EXPECT_EQ(machine.attribute(24, 0), 0x0F);
}

TEST_F(ColourChartTest, CursorEndsAtRow20InLightGrey) {
  EXPECT_EQ(machine.backend().exitCode(), 0);
  // Rows count from 0 here, so 19 is the screen's 20th row.
  EXPECT_EQ(machine.pc().video.cursorRow(), 19);
  EXPECT_EQ(machine.pc().video.cursorColumn(), 0);
  EXPECT_EQ(console.attribute(), 0x07);
}

}  // namespace
}  // namespace pc
