// The host interface: what CoreInit hands back, the offsets that cross the entry frame
// unchanged, and WriteAt's colours and places on the screen.
#include "core/core_entries.h"

#include <gtest/gtest.h>

#include "core/install_area.h"
#include "tests/core_host.h"

namespace core {
namespace {

using State = CoreHost::State;

TEST(CoreInit, PlacesTheTextBehindTheStateAndGivesTheInstallArea) {
  CoreHost host("", 3, 4000);
  EXPECT_EQ(host.control.TextStart.segment, host.control.WorkAreaSegment);
  EXPECT_EQ(host.control.TextStart.offset, 0x05F5);
  EXPECT_EQ(host.control.TextLimit, 4000 - 1526);
  EXPECT_EQ(host.settings().InstallAreaPtr, InstallArea.data());
}

TEST(EntryFrame, OffsetsComeBackAsTheHostGaveThem) {
  CoreHost host("one\r\ntwo\r\nthree");
  host.control.BlockBegin = 2;
  host.control.BlockEnd = 12;
  host.control.CursorOffset = 7;
  ASSERT_EQ(host.edit("^KQ"), State::Finished);
  EXPECT_EQ(host.exitCode(), 0);
  EXPECT_EQ(host.control.BlockBegin, 2);
  EXPECT_EQ(host.control.BlockEnd, 12);
  EXPECT_EQ(host.control.CursorOffset, 7);
  EXPECT_EQ(host.control.TextLength, 15);
  EXPECT_EQ(host.control.TextLimit, 0xFFE0 - 1526);
  // A second call finds the state of the first in the WorkArea.
  host.control.ModeFlags |= kResumeEdit;
  ASSERT_EQ(host.edit("^KQ"), State::Finished);
  EXPECT_EQ(host.control.CursorOffset, 7);
  EXPECT_EQ(host.text(), "one\r\ntwo\r\nthree");
}

class WriteAtScreen : public ::testing::Test {
 protected:
  // Mode 3 with the front end's colour palette; text 1Eh, messages 70h.
  CoreHost host{""};
};

TEST_F(WriteAtScreen, StartsInColourOneAndSwitchesOnFFh) {
  WriteAt(5, 24,
          "ab\xFF\x04"
          "cd\xFF\x01"
          "e");
  EXPECT_EQ(host.row(24).substr(5, 5), "abcde");
  const uint8_t expected[] = {0x1E, 0x1E, 0x70, 0x70, 0x1E};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(host.attribute(24, 5 + i), expected[i]) << i;
  EXPECT_EQ(host.row(24).substr(0, 5), "     ") << "nothing left of the column";
  EXPECT_EQ(host.row(24)[10], ' ') << "nothing after the NUL";
}

TEST_F(WriteAtScreen, WaitsForTheRetraceWhenSnowCheckIsOn) {
  host.display().SnowCheck = true;
  CoreInit(host.control);
  WriteAt(0, 0, "x");
  EXPECT_EQ(host.row(0)[0], 'x');
}

TEST(WriteAt, FortyColumnModesHaveShorterRows) {
  CoreHost host("", 1);
  WriteAt(2, 1, "\xFF\x04Z");
  EXPECT_EQ(host.row(1).substr(0, 3), "  Z");
  EXPECT_EQ(host.attribute(1, 2), 0x70);
}

}  // namespace
}  // namespace core
