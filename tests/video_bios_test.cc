// Screen memory and the BIOS video service: geometry, scrolling, writes, the status port.
#include "platform/pc/video_bios.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"

namespace pc {
namespace {

// The order of the members matters: the two references bind to parts of the machine, so it has to
// be constructed first. GoogleTest builds a new fixture for each test, so no cursor, mode or
// scroll record carries over.
struct VideoBiosTest : ::testing::Test {
  HeadlessPc machine;
  VideoBios& video = machine.pc().video;
  ScreenMemory& screen = machine.pc().screen;

  // Writes "row<r>" at the start of every row, so scrolls can be seen.
  void labelRows() {
    // The cursor is set for each character because writeCharAttr doesn't advance it. Labels run
    // from "row0" to "row24", so the longest takes five columns.
    for (uint8_t r = 0; r < 25; ++r) {
      std::string label = "row" + std::to_string(r);
      for (uint8_t c = 0; c < label.size(); ++c) {
        video.setCursor(r, c);
        video.writeCharAttr(uint8_t(label[c]), 0x1E);
      }
    }
  }
  // Five characters are enough to tell "row1 " from "row10"; the padding blank counts in
  // comparisons.
  std::string start(int row, int length = 5) { return machine.text(row).substr(0, length); }
};

TEST_F(VideoBiosTest, ModesHaveTheirGeometry) {
  struct Case {
    uint8_t mode, columns;
    uint16_t segment, bytesPerRow;
  };
  // Each cell takes two bytes, so 40 columns give 80 bytes per row and 80 columns give 160.
  for (auto c : {Case{0, 40, kColourSegment, 80}, Case{1, 40, kColourSegment, 80},
                 Case{2, 80, kColourSegment, 160}, Case{3, 80, kColourSegment, 160},
                 Case{7, 80, kMonoSegment, 160}}) {
    auto g = TextGeometry::of(c.mode);
    EXPECT_EQ(g.columns, c.columns) << int(c.mode);
    EXPECT_EQ(g.segment, c.segment) << int(c.mode);
    EXPECT_EQ(g.bytesPerRow(), c.bytesPerRow) << int(c.mode);
  }
}

TEST_F(VideoBiosTest, TheRowsAreTheDisplaysHeldTo5To100) {
  EXPECT_EQ(video.rows(), 25) << "a headless PC starts as a PC's own display";
  struct Case {
    int displayRows;
    uint8_t rows;
  };
  // Values inside 5 to 100 pass unchanged; 4 and 0 rise to 5, and 101 drops to 100.
  for (auto c : {Case{24, 24}, Case{50, 50}, Case{5, 5}, Case{4, 5}, Case{100, 100}, Case{101, 100},
                 Case{0, 5}}) {
    video.displayChanged(c.displayRows, 3);
    EXPECT_EQ(video.rows(), c.rows) << c.displayRows;
    EXPECT_EQ(video.geometry().rows, c.rows) << c.displayRows;
  }
  video.displayChanged(100, 7);
  EXPECT_EQ(video.mode(), 3) << "the mode the display suits is only noted";
  EXPECT_EQ(video.displayMode(), 7);
  // At 160 bytes per row, 100 rows need 16000 bytes, which fits the adapter's 16384. The last cell
  // starts at 99 * 160 + 158 = 15998.
  video.setMode(7);
  video.setCursor(99, 79);
  video.writeCharAttr('Z', 0x70);
  EXPECT_EQ(machine.text(99).back(), 'Z') << "100 rows fit the monochrome adapter's memory";
  EXPECT_EQ(screen.at(kMonoSegment, 99 * 160 + 2 * 79), 'Z');
  video.scrollUp(1, 0x07, {0, 0, 99, 79});
  EXPECT_EQ(machine.text(98).back(), 'Z') << "scrolls reach the last row";
}

TEST_F(VideoBiosTest, CellsLieAtRowTimesBytesPerRowPlusTwiceColumn) {
  video.setCursor(2, 5);
  video.writeCharAttr('X', 0x4F);
  // The character is at offset 330 and its attribute in the next byte, 331.
  EXPECT_EQ(screen.at(kColourSegment, 2 * 160 + 2 * 5), 'X');
  EXPECT_EQ(screen.at(kColourSegment, 2 * 160 + 2 * 5 + 1), 0x4F);
  EXPECT_EQ(machine.text(2).substr(5, 1), "X");
  EXPECT_EQ(machine.attribute(2, 5), 0x4F);
  EXPECT_EQ(video.cursorColumn(), 5) << "writing a character leaves the cursor";
}

TEST_F(VideoBiosTest, WritesBeyondThePageStayInAdapterMemory) {
  video.setMode(1);  // 40 columns: an 80-character bottom row runs past the page
  EXPECT_EQ(screen.adapter(kColourSegment).size(), 16384u);
  EXPECT_EQ(screen.adapter(kMonoSegment).size(), 16384u) << "as on later monochrome cards";
  // Row 24 starts at 24 * 80 = 1920, so columns 0 to 39 fill it up to byte 1999 and the other 40
  // cells start at 2000, just past the page.
  for (int c = 0; c < 80; ++c)
    screen.at(kColourSegment, uint16_t(24 * 80 + 2 * c)) = 'Z';
  EXPECT_EQ(machine.text(24), std::string(40, 'Z'));
  EXPECT_EQ(screen.at(kColourSegment, 25 * 80), 'Z') << "the rest lands in memory not shown";
  screen.at(kColourSegment, 0x4000) = 'W';  // wraps like the adapter's address decoding
  EXPECT_EQ(screen.at(kColourSegment, 0), 'W');
}

TEST_F(VideoBiosTest, SetModeClearsTheScreen) {
  labelRows();
  video.setMode(7);
  EXPECT_EQ(video.mode(), 7);
  EXPECT_EQ(machine.text(0), std::string(80, ' '));
  EXPECT_EQ(machine.attribute(0, 0), 0x07);
}

TEST_F(VideoBiosTest, ScrollUpMovesRowsAndBlanksTheBottomInTheFillAttribute) {
  labelRows();
  // The window is top, left, bottom, right, inclusive. Moving rows 1 to 23 up by two puts row 3 on
  // row 1 and row 23 on row 21, leaving 22 and 23 blank; rows 0 and 24 lie outside.
  video.scrollUp(2, 0x70, {1, 0, 23, 79});
  EXPECT_EQ(start(0), "row0 ");
  EXPECT_EQ(start(1), "row3 ");
  EXPECT_EQ(start(21), "row23");
  EXPECT_EQ(start(22), "     ");
  EXPECT_EQ(machine.attribute(23, 0), 0x70);
  EXPECT_EQ(start(24), "row24");
}

TEST_F(VideoBiosTest, ScrollDownOpensRowsAtTheTop) {
  labelRows();
  // Row 22 lands on row 23, whose own label is pushed out of the window.
  video.scrollDown(1, 0x1E, {1, 0, 23, 79});
  EXPECT_EQ(start(1), "     ");
  EXPECT_EQ(start(2), "row1 ");
  EXPECT_EQ(start(23), "row22");
  EXPECT_EQ(start(24), "row24");
}

TEST_F(VideoBiosTest, ScrollOfZeroLinesClearsOnlyTheWindow) {
  labelRows();
  // Only columns 2 and 3 are blanked, so "row13" loses its "w" and "1" and keeps the "3".
  video.scrollUp(0, 0x07, {13, 2, 14, 3});
  EXPECT_EQ(start(13), "ro  3");
  EXPECT_EQ(start(14), "ro  4");
  EXPECT_EQ(start(15), "row15");
}

TEST_F(VideoBiosTest, TeletypeRingsTheBellWithoutMoving) {
  video.setCursor(3, 3);
  video.teletype(0x07);
  EXPECT_EQ(machine.backend().bells(), 1);
  EXPECT_EQ(video.cursorRow(), 3);
  EXPECT_EQ(video.cursorColumn(), 3);
}

TEST_F(VideoBiosTest, RetraceBitTogglesSoAWaitEnds) {
  // Initialisers in one declaration run left to right, so these are two successive reads of bit 0.
  uint8_t first = video.readStatusPort() & 1, second = video.readStatusPort() & 1;
  EXPECT_NE(first, second);
}

TEST_F(VideoBiosTest, ScrollsAreRecordedForTheDisplayUntilTooMany) {
  video.takeScrolls();  // the start-up mode's
  // Bottom row 30 is past the 25-row page, so the record holds 24.
  video.scrollUp(1, 0x1E, {1, 0, 30, 79});
  video.scrollDown(0, 0x07, {2, 0, 4, 79});
  auto taken = video.takeScrolls();
  ASSERT_EQ(taken.count, 2);
  EXPECT_FALSE(taken.lost);
  EXPECT_EQ(taken.kept[0].lines, 1);
  EXPECT_EQ(taken.kept[0].attribute, 0x1E);
  EXPECT_EQ(taken.kept[0].rect.bottom, 24) << "as clamped to the page";
  // Rows 2 to 4 make three lines, and the downward direction makes the count negative.
  EXPECT_EQ(taken.kept[1].lines, -3) << "zero lines clear the rectangle";
  EXPECT_EQ(video.takeScrolls().count, 0) << "taking starts a new record";
  // The inclusive bound makes one scroll more than the record can keep.
  for (int i = 0; i <= RecordedScrolls::kKept; ++i)
    video.scrollUp(1, 0x07, {0, 0, 24, 79});
  EXPECT_TRUE(video.takeScrolls().lost);
  // The take just above began a new record, so the loss seen next comes from setMode alone.
  video.setMode(3);
  EXPECT_TRUE(video.takeScrolls().lost) << "a new mode is painted afresh";
}

}  // namespace
}  // namespace pc
