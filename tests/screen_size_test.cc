// KSEDIT on screens of other sizes than 80x25, and following a new size while editing:
// the status line, the text rows and the front end's bottom row at their places, paging
// and the one-line step on the window's height, and the place kept across a resize.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/core_host.h"
#include "tests/editing_support.h"
#include "tests/editor_session.h"

namespace editor {
namespace {

using State = EditorSession::State;

// Compared with rfind(start, 0), which can match at position 0 only, so the rest of the line does
// not matter.
constexpr char kCommandLineStart[] = " Command ^K: D-Save file";
// Status and block share 0x70, so a check for that value means something only together with its
// row.
constexpr uint8_t kTextColour = 0x1E, kStatusColour = 0x70, kBlockColour = 0x70;

// Line n as numberedLines writes it.
std::string line(int n) {
  return "L" + std::to_string(n);
}

int shownLine(const EditorSession& s) {
  return shownPosition(s.row(0)).line;
}

struct ScreenSize {
  const char* name;
  uint8_t mode;
  int rows, columns;
};

const ScreenSize kSizes[] = {
    {"80x24", 3, 24, 80}, {"80x25", 3, 25, 80}, {"40x25", 1, 25, 40},
    {"80x50", 3, 50, 80}, {"80x30", 3, 30, 80}, {"80x5", 3, 5, 80},
};

// Row 0 is the status line, rows 1 to R - 2 hold text and row R - 1 belongs to the front end. With
// R = 25 the text is on rows 1 to 23 and Ctrl-End lands on row 22.
TEST(ScreenSizes, TheWindowFillsTheScreenAndMovesOnItsHeight) {
  for (const ScreenSize& size : kSizes) {
    SCOPED_TRACE(size.name);
    const int R = size.rows;
    EditorSession s(size.mode, R);
    s.dir().write("long.txt", numberedLines(200));
    ASSERT_EQ(s.start("long.txt"), State::Paused);
    ASSERT_EQ(int(s.machine().screenText().size()), R);
    EXPECT_EQ(int(s.row(0).size()), size.columns) << "one glyph per column";
    EXPECT_EQ(s.row(0).substr(6, 5), "Line ");
    EXPECT_EQ(s.attribute(0, 6), kStatusColour);
    for (int r = 1; r <= R - 2; ++r)
      EXPECT_EQ(s.trimmed(r), line(r)) << "row " << r;
    EXPECT_EQ(s.attribute(R - 2, 0), kTextColour);
    EXPECT_EQ(s.trimmed(R - 1).rfind(kCommandLineStart, 0), 0u) << s.trimmed(R - 1);
    EXPECT_EQ(s.cursor(), std::make_pair(1, 0));

    // Ctrl-End reaches the last cursor row, the second-last row of the window.
    ASSERT_EQ(s.type("<C-End>"), State::Paused);
    EXPECT_EQ(s.cursor(), std::make_pair(R - 3, 0));
    EXPECT_EQ(shownLine(s), R - 3);
    // A step down from there scrolls by one line.
    ASSERT_EQ(s.type("<Down>"), State::Paused);
    EXPECT_EQ(s.cursor(), std::make_pair(R - 3, 0));
    EXPECT_EQ(shownLine(s), R - 2);
    EXPECT_EQ(s.trimmed(1), line(2));
    EXPECT_EQ(s.trimmed(R - 2), line(R - 1));
    EXPECT_EQ(s.trimmed(R - 1).rfind(kCommandLineStart, 0), 0u) << "the bottom row stays";
    // A page is the window's text rows less one: R - 3 lines.
    ASSERT_EQ(s.type("<PgDn>"), State::Paused);
    EXPECT_EQ(s.trimmed(1), line(2 + R - 3));
    EXPECT_EQ(shownLine(s), R - 2 + R - 3);
    ASSERT_EQ(s.type("<PgUp>"), State::Paused);
    EXPECT_EQ(s.trimmed(1), line(2));
    EXPECT_EQ(shownLine(s), R - 2);
  }
}

// 100 rows give text rows 1 to 98, so Ctrl-End reaches row 97 and the X goes in front of L97.
TEST(ScreenSizes, AMonochromeScreenHasTheSameHeights) {
  EditorSession s(7, 100);
  s.dir().write("long.txt", numberedLines(200));
  ASSERT_EQ(s.start("long.txt"), State::Paused);
  EXPECT_EQ(s.row(0).substr(6, 5), "Line ");
  for (int r = 1; r <= 98; ++r)
    EXPECT_EQ(s.trimmed(r), line(r)) << "row " << r;
  EXPECT_EQ(s.trimmed(99).rfind(kCommandLineStart, 0), 0u);
  ASSERT_EQ(s.type("<C-End>X"), State::Paused);
  EXPECT_EQ(s.trimmed(97), "X" + line(97));
}

// The cursor on line 30, column 3, on 80x25 (line 10 on top, line 30 on row 21), with the
// block on lines 29 and 30 and marker 1 on line 28.
void placeCursor(EditorSession& s) {
  s.dir().write("long.txt", numberedLines(200));
  ASSERT_EQ(s.start("long.txt"), State::Paused);
  std::string keys = repeated("<Down>", 27) + "^K1<Down><F7><Down><Down><F8><Up><Right><Right>";
  ASSERT_EQ(s.type(keys), State::Paused);
  ASSERT_EQ(s.trimmed(1), line(10));
  ASSERT_EQ(s.cursor(), std::make_pair(21, 2));
}

TEST(ScreenResize, TheWindowFollowsANewSizeKeepingThePlace) {
  struct Case {
    const char* name;
    int rows, columns;
    uint8_t mode;
    int topLine;  // on row 1 afterwards
  };
  for (Case c : {Case{"taller", 40, 80, 3, 10}, Case{"two rows less", 23, 80, 3, 11},
                 Case{"to 40 columns", 25, 60, 1, 10}, Case{"5 rows", 5, 80, 3, 29},
                 Case{"100 rows", 100, 80, 3, 10}, Case{"wider than 80", 30, 120, 3, 10},
                 Case{"taller than 100", 150, 80, 3, 10}}) {
    SCOPED_TRACE(c.name);
    EditorSession s;
    placeCursor(s);
    // Heights stop at 100, so the 150-row display is checked as a 100-row screen.
    const int R = std::min(c.rows, 100);
    s.machine().backend().resizeDisplay(c.rows, c.columns);
    // Typing nothing still lets the editor run, and it takes on the new size then.
    ASSERT_EQ(s.type(""), State::Paused);
    EXPECT_EQ(s.pc().video.mode(), c.mode);
    ASSERT_EQ(int(s.machine().screenText().size()), R);
    EXPECT_EQ(s.trimmed(R - 1).rfind(kCommandLineStart, 0), 0u) << s.trimmed(R - 1);
    EXPECT_EQ(s.attribute(R - 1, 1), kStatusColour);
    EXPECT_EQ(shownLine(s), 30);
    EXPECT_EQ(s.row(0).substr(20, 3), "3  ");
    for (int r = 1; r <= R - 2; ++r)
      EXPECT_EQ(s.trimmed(r), line(c.topLine + r - 1)) << "row " << r;
    int cursorRow = 30 - c.topLine + 1;
    EXPECT_EQ(s.cursor(), std::make_pair(cursorRow, 2));
    EXPECT_EQ(s.attribute(cursorRow, 0), kBlockColour) << "the block stays shown";
    EXPECT_EQ(s.attribute(cursorRow + 1, 0), kTextColour);

    ASSERT_EQ(s.type("X"), State::Paused);
    EXPECT_EQ(s.trimmed(cursorRow), "L3X0");
    EXPECT_EQ(s.cursor(), std::make_pair(cursorRow, 3));
    ASSERT_EQ(s.type("^Q1"), State::Paused);
    EXPECT_EQ(shownLine(s), 28) << "the marker stays";
    ASSERT_EQ(s.type("^KD"), State::Finished);
    std::string expected = numberedLines(200);
    // The \r makes L30 match a whole line; only three characters are replaced, so the line end
    // stays.
    expected.replace(expected.find("L30\r"), 3, "L3X0");
    EXPECT_EQ(s.dir().read("long.txt"), expected + "\x1A");
  }
}

TEST(ScreenResize, KeysTypedWithTheResizeLandWhereTheCursorIsShownAfterIt) {
  EditorSession s;
  placeCursor(s);
  // Ten rows make row 7 the last cursor row, so the top line becomes 30 - 7 + 1 = 24.
  s.machine().backend().resizeDisplay(10, 80);
  s.machine().backend().typeAhead("XY");
  ASSERT_EQ(s.type(""), State::Paused);
  // Line 30 comes to the last cursor row, row 7, before the keys are taken.
  EXPECT_EQ(s.trimmed(7), "L3XY0");
  EXPECT_EQ(s.trimmed(1), line(24));
  EXPECT_EQ(s.cursor(), std::make_pair(7, 4));
  EXPECT_EQ(s.trimmed(9).rfind(kCommandLineStart, 0), 0u);
}

TEST(ScreenResize, APromptOrMessageOpenWhenTheSizeChangesKeepsItsLayoutUntilItCloses) {
  struct Case {
    const char* name;
    std::string open, shown, more, close;
    int lineAfter;
  };
  for (const Case& c : {
           Case{"find prompt", "^QF", "Find", "L3", "<Enter><Enter>", 31},
           Case{"message waiting for Esc", "^QFzzz<Enter><Enter>", "not found", "x", "<Esc>", 30},
       }) {
    SCOPED_TRACE(c.name);
    EditorSession s;
    placeCursor(s);
    ASSERT_EQ(s.type(c.open), State::Paused);
    ASSERT_NE(s.trimmed(0).find(c.shown), std::string::npos) << s.trimmed(0);
    s.machine().backend().resizeDisplay(40, 80);
    ASSERT_EQ(s.type(c.more), State::Paused);
    EXPECT_NE(s.trimmed(0).find(c.shown), std::string::npos) << s.trimmed(0);
    EXPECT_EQ(s.trimmed(24).rfind(kCommandLineStart, 0), 0u) << "still the old layout";
    EXPECT_EQ(s.trimmed(39), "");
    ASSERT_EQ(s.type(c.close), State::Paused);
    EXPECT_EQ(s.trimmed(39).rfind(kCommandLineStart, 0), 0u) << "the new layout once it closed";
    EXPECT_EQ(s.trimmed(1), line(10));
    EXPECT_EQ(s.trimmed(24), line(33));
    EXPECT_EQ(shownLine(s), c.lineAfter);
  }
}

TEST(ScreenResize, TheCommandLineComesBackWholeFrom40Columns) {
  EditorSession s;
  s.dir().write("notes.txt", "text\r\n");
  ASSERT_EQ(s.start("notes.txt"), State::Paused);
  std::string commandLine = s.trimmed(24);
  // A line that fits in 40 columns would come back whole in any case and prove nothing.
  ASSERT_GT(commandLine.size(), 60u);
  // 60 columns bring the 40-column mode and 80 bring back the wide one; the bottom row is then row
  // 19.
  for (auto [rows, columns] : {std::pair{30, 60}, std::pair{20, 80}}) {
    s.machine().backend().resizeDisplay(rows, columns);
    ASSERT_EQ(s.type(""), State::Paused);
  }
  EXPECT_EQ(s.trimmed(19), commandLine);
}

TEST(ScreenResize, TheFrontEndWritesOnTheNewBottomRowAfterward) {
  EditorSession s;
  placeCursor(s);
  s.machine().backend().resizeDisplay(30, 80);
  ASSERT_EQ(s.type("X^KS"), State::Paused);  // saved, and editing goes on
  EXPECT_EQ(s.trimmed(29).rfind(kCommandLineStart, 0), 0u);
  EXPECT_EQ(s.trimmed(24), line(33)) << "the old bottom row is a text row now";
}

}  // namespace
}  // namespace editor

namespace core {
namespace {

// Rows of a host's own above and below its window, on a screen of 25 rows.
void labelHostRows(pc::VideoBios& video) {
  // These rows lie outside the window of rows 2 to 20; the number in each label shows later where
  // its row went.
  for (uint8_t r : {0, 1, 21, 22, 23, 24}) {
    std::string label = "host " + std::to_string(r);
    for (uint8_t c = 0; c < label.size(); ++c) {
      video.setCursor(r, c);
      video.writeCharAttr(uint8_t(label[c]), 0x4F);
    }
  }
}

TEST(ScreenResize, AHostsRowsAboveStayAndRowsBelowKeepTheirDistanceFromTheBottom) {
  struct Case {
    const char* name;
    int rows, columns;
    uint8_t videoMode;  // the host's setting
    uint8_t modeAfter;
  };
  for (Case c : {Case{"taller", 30, 80, 0xFF, 3}, Case{"lower", 10, 80, 0xFF, 3},
                 Case{"narrower", 30, 60, 0xFF, 1}, Case{"narrower, mode fixed", 30, 60, 3, 3}}) {
    SCOPED_TRACE(c.name);
    CoreHost h{"one\r\ntwo\r\n"};
    // Set before CoreInit runs. With 0xFF a width of 60 columns brings mode 1, while a fixed 3
    // keeps mode 3 at the same width.
    h.display().VideoMode = c.videoMode;
    CoreInit(h.control);
    h.load("one\r\ntwo\r\n");
    h.control.WindowTop = 2;
    h.control.WindowBottom = 20;
    auto& video = h.machine().pc().video;
    labelHostRows(video);
    ASSERT_EQ(h.edit(), CoreHost::State::Paused);
    ASSERT_EQ(h.trimmed(3), "one");
    h.backend().resizeDisplay(c.rows, c.columns);
    ASSERT_EQ(h.type(""), CoreHost::State::Paused);
    EXPECT_EQ(video.mode(), c.modeAfter);
    // 30 rows shift by 5. 10 rows shift by -15, so the labels of rows 21 to 24 go to rows 6 to 9
    // and the window's bottom to 5, which leaves rows 3 and 4 for the two lines.
    int shift = c.rows - 25;
    EXPECT_EQ(h.trimmed(0), "host 0");
    EXPECT_EQ(h.trimmed(1), "host 1");
    for (int r = 21; r <= 24; ++r) {
      EXPECT_EQ(h.trimmed(r + shift), "host " + std::to_string(r));
      EXPECT_EQ(h.attribute(r + shift, 0), 0x4F);
    }
    EXPECT_EQ(h.trimmed(3), "one") << "the window still starts on row 2";
    EXPECT_EQ(h.trimmed(4), "two");
    EXPECT_EQ(h.trimmed(20 + shift), "") << "the window's last row";
    ASSERT_EQ(h.type("^KQ"), CoreHost::State::Finished);
    EXPECT_EQ(h.control.WindowBottom, 20 + shift) << "the host learns its window's new bottom";
    EXPECT_EQ(video.cursorRow(), 23 + shift) << "on the console window's last row";
  }
}

}  // namespace
}  // namespace core
