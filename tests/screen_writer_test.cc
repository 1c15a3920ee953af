// The terminal writer, case by case: paints, edits inside a row, scrolls, the status row,
// renditions, glyphs and the cursor, each checked on the model terminal after every
// present. The exact bytes are no contract; what they cost is the benchmark's to watch.
// What is: nothing changed, nothing sent.
#include "platform/terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/model_terminal.h"

namespace pc {
namespace {

// Builds small text pages in memory, sends them through a ScreenWriter and feeds the bytes to a
// ModelTerminal, which must then show the same page. The fixture holds the page memory, colour
// depth, cursor and recorded scrolls; tests change these with put, cursor and scroll, and a
// present packs them into a PageView, feeds the result and compares. A writer sends only what
// changed since its last present, so it must stay paired with the one terminal that received all
// its earlier bytes. Tests that vary traits or size therefore make a fresh pair and call
// presentTo.
constexpr uint8_t kText = 0x1E;   // yellow on blue
constexpr uint8_t kPlain = 0x07;  // light grey on black

struct ScreenWriterTest : ::testing::Test {
  static constexpr int kRows = 4, kColumns = 10;
  TextGeometry geometry{kColumns, kRows, kColourSegment};
  // Two bytes a cell, the character and then its attribute: 4 rows of 10 columns take 80 bytes.
  std::vector<uint8_t> memory = std::vector<uint8_t>(kRows * kColumns * 2);
  // Stays ahead of writer and terminal, which are constructed from it: members are initialised in
  // the order of their declaration.
  TerminalTraits traits;
  ScreenWriter writer{traits, kRows, kColumns};
  ModelTerminal terminal{traits, kRows, kColumns};
  ColourDepth depth = ColourDepth::Sixteen;
  int cursorRow = 0, cursorColumn = 0;
  bool cursorVisible = true;
  RecordedScrolls scrolls;

  ScreenWriterTest() { clear(kText); }

  void clear(uint8_t attribute) {
    for (int r = 0; r < kRows; ++r)
      put(r, 0, std::string(kColumns, ' '), attribute);
  }
  // Changes page memory only; the terminal sees it at the next present. The caller keeps the text
  // inside the row, as there is no clipping. With 20 bytes a row, row 1 column 2 begins at byte
  // 24.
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
    // Moves one line per round, so two lines up are two shifts by one, each opening a blank row at
    // the bottom. The sign gives the direction: positive is up.
    for (int n = 0; n < std::abs(lines); ++n) {
      if (lines > 0) {
        // Upwards the rows are copied from the top, downwards from the bottom, so that each row is
        // read before it is overwritten.
        for (int r = rect.top; r < rect.bottom; ++r)
          copyRow(r + 1, r, rect);
        put(rect.bottom, rect.left, std::string(rect.right - rect.left + 1, ' '), attribute);
      } else {
        for (int r = rect.bottom; r > rect.top; --r)
          copyRow(r - 1, r, rect);
        put(rect.top, rect.left, std::string(rect.right - rect.left + 1, ' '), attribute);
      }
    }
    // One entry per call with the full line count: a scroll by two is one record of two lines.
    // Entries gather until page() empties the list.
    scrolls.kept[scrolls.count++] = {lines, attribute, rect};
  }
  // Both edges of the rectangle are inclusive, hence the + 1: columns 2 to 9 are 8 cells, 16
  // bytes, beginning at byte 4 of the row.
  void copyRow(int from, int to, ScreenRect rect) {
    std::copy_n(&memory[std::size_t(from) * geometry.bytesPerRow() + 2 * rect.left],
                2 * (rect.right - rect.left + 1),
                &memory[std::size_t(to) * geometry.bytesPerRow() + 2 * rect.left]);
  }
  PageView page() {
    PageView view{geometry, memory, depth, cursorRow, cursorColumn, cursorVisible, scrolls};
    // Without this the next present would report the same scroll again, for a page that has not
    // moved since.
    scrolls = {};
    return view;
  }
  // Presents the page through a writer to its terminal, which must show it then.
  std::string presentTo(ScreenWriter& w, ModelTerminal& t) {
    // Taken once for both the writer and the comparison, because page() empties the recorded
    // scrolls.
    PageView view = page();
    std::string bytes = w.present(view);
    t.feed(bytes);
    std::string difference = PageDifference(view, t);
    EXPECT_EQ(difference, "") << "sent: " << ModelTerminal::visible(bytes) << "\n" << t.dump();
    return bytes;
  }
  std::string present() { return presentTo(writer, terminal); }
  // A first paint of rows of text.
  void paint(const std::vector<std::string>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r)
      put(int(r), 0, rows[r]);
    present();
  }
};

TEST_F(ScreenWriterTest, NothingChangedNothingSent) {
  put(0, 0, "STATUS" + std::string(kColumns - 6, ' '), 0x70);
  put(1, 0, "Hello");
  cursor(1, 5);
  EXPECT_NE(present(), "");
  EXPECT_EQ(present(), "") << "no reset at the end of a present either";
  // Rows 1 to 3 move while the status row stays. The present that follows carries the scroll; the
  // one after it has neither a scroll nor a changed cell, so it must be empty.
  scroll(1, kText, {1, 0, 3, kColumns - 1});
  present();
  EXPECT_EQ(present(), "") << "after a scroll";
}

TEST_F(ScreenWriterTest, FirstPaints) {
  struct Case {
    const char* name;
    TerminalTraits traits;
    ColourDepth depth;
    uint8_t blank;
    std::vector<std::pair<std::string, uint8_t>> row0;  // text and attribute at row 0
    int cursorRow, cursorColumn;
  };
  for (const Case& c : {
           Case{"status row over text", {}, ColourDepth::Sixteen, kText, {{"STATUS", 0x70}}, 1, 5},
           Case{"blanks only", {}, ColourDepth::Sixteen, kText, {}, 3, 9},
           Case{"without back colour erase",
                {.backColourErase = false},
                ColourDepth::Sixteen,
                kPlain,
                {{"ab", kPlain}},
                1,
                2},
           Case{"eight colours: bright as bold and blink",
                {},
                ColourDepth::Eight,
                kPlain,
                {{"a", 0x8F}},
                0,
                1},
           Case{"monochrome: underline, reverse, hidden, bright blink",
                {},
                ColourDepth::None,
                kPlain,
                {{"u", 0x01}, {"r", 0x70}, {"h", 0x00}, {"b", 0x8F}},
                1,
                0},
           Case{"glyphs of code page 437",
                {},
                ColourDepth::Sixteen,
                kText,
                {{"\x01\xB3\xDB", kText}},
                0,
                3},
           Case{"LF moves to the line start",
                {.lineFeedKeepsColumn = false},
                ColourDepth::Sixteen,
                kText,
                {{"x", kText}},
                3,
                4},
       }) {
    SCOPED_TRACE(c.name);
    ScreenWriter w(c.traits, kRows, kColumns);
    ModelTerminal t(c.traits, kRows, kColumns);
    depth = c.depth;
    clear(c.blank);
    int column = 0;
    // The pieces are laid side by side: in the monochrome case u, r, h and b fill columns 0 to 3,
    // each with its own attribute.
    for (const auto& [text, attribute] : c.row0) {
      put(0, column, text, attribute);
      column += int(text.size());
    }
    // In kText whatever the blank attribute, so that the kPlain cases also have a second rendition
    // further down the screen.
    put(2, 0, "Hello", kText);
    cursor(c.cursorRow, c.cursorColumn);
    presentTo(w, t);
    EXPECT_EQ(presentTo(w, t), "");
  }
}

TEST_F(ScreenWriterTest, EditsInsideARow) {
  struct Case {
    const char* name;
    std::string before, after;
    int cursorFrom, cursorTo;
    int terminalColumns;  // wider than the page: the terminal's own blank lies beyond it
  };
  for (const auto& c : {
           Case{"insertion at the cursor", "abcdefgh", "abXcdefgh", 2, 3, kColumns},
           Case{"deletion at the cursor", "abcdefgh", "abdefgh", 2, 2, kColumns},
           Case{"deletion in a full row", "abcdefghij", "abdefghij", 2, 2, kColumns},
           Case{"a changed cell", "abcdefgh", "abZdefgh", 2, 3, kColumns},
           Case{"an unchanged gap between changes", "abcdefgh", "aXcYefgh", 1, 4, kColumns},
           Case{"a cut tail", "abcdefgh", "ab", 2, 2, kColumns},
           Case{"a far change", "abcdefgh", "abcdefgZ", 0, 0, kColumns},
           Case{"a cut tail before the terminal's blank", "abcdefgh", "ab", 2, 2, kColumns + 2},
           Case{"an insertion in a full row before the terminal's blank", "abcdefghij",
                "abXcdefghi", 2, 2, kColumns + 2},
           Case{"a deletion in a full row before the terminal's blank", "abcdefghij", "abdefghij",
                2, 2, kColumns + 2},
       }) {
    SCOPED_TRACE(c.name);
    // On a terminal two columns wider than the page, shifting the cells of a row must not disturb
    // columns 10 and 11. When X is inserted into the full row abcdefghij, the j has to vanish and
    // not move into column 10.
    ScreenWriter w(traits, kRows, c.terminalColumns);
    ModelTerminal t(traits, kRows, c.terminalColumns);
    clear(kText);
    put(1, 0, c.before);
    cursor(1, c.cursorFrom);
    presentTo(w, t);
    // Wipes the old text first, so a shorter row ends in blanks: after "ab" columns 2 to 7 are
    // cells to be erased.
    clear(kText);
    put(1, 0, c.after);
    cursor(1, c.cursorTo);
    // Every case changes at least one cell, so an empty result is a failure.
    EXPECT_NE(presentTo(w, t), "");
  }
}

TEST_F(ScreenWriterTest, StatusRowChangesWhereverTheCursorIs) {
  for (auto [row, column] : {std::pair{2, 4}, std::pair{0, 5}}) {
    ScreenWriter w(traits, kRows, kColumns);
    ModelTerminal t(traits, kRows, kColumns);
    clear(kText);
    put(0, 0, "Col 1");
    put(2, 0, "text");
    // One column short of the final place, so the cursor moves on as it does after typing. In the
    // first round it passes the x on row 2, in the second the digit on the status row; the other
    // change is then away from the cursor.
    cursor(row, column - 1);
    presentTo(w, t);
    put(0, 4, "2");
    put(2, 3, "x");
    cursor(row, column);
    presentTo(w, t);
  }
}

TEST_F(ScreenWriterTest, ScrollsOfTheTextRows) {
  struct Step {
    int lines;
    ScreenRect rect;
    const char* newRow;  // written on the row the scroll opened
  };
  struct Case {
    const char* name;
    int cursorRow, cursorColumn;
    std::vector<Step> steps;
    bool lost = false;  // the BIOS lost count of the scrolls
  };
  const ScreenRect text{1, 0, 3, kColumns - 1};
  for (const Case& c : {
           Case{"up, twice, in the region kept", 3, 0, {{1, text, "four"}, {1, text, "five"}}},
           Case{"up with the cursor inside", 2, 2, {{1, text, "four"}}},
           Case{"down", 0, 0, {{-1, text, "zero"}}},
           Case{"two lines up", 0, 0, {{2, text, "new"}}},
           Case{"up and down in one present", 1, 1, {{1, text, "four"}, {-1, text, "one"}}},
           Case{"part of the width", 0, 0, {{1, {1, 2, 3, kColumns - 1}, "x"}}},
           Case{"lost", 0, 0, {{1, text, "four"}}, true},
       }) {
    SCOPED_TRACE(c.name);
    ScreenWriter w(traits, kRows, kColumns);
    ModelTerminal t(traits, kRows, kColumns);
    clear(kText);
    for (auto [r, line] : {std::pair{0, "status"}, {1, "one"}, {2, "two"}, {3, "three"}})
      put(r, 0, line);
    put(0, 0, "STATUS", 0x70);  // leaves the rendition at black on grey
    cursor(c.cursorRow, c.cursorColumn);
    presentTo(w, t);
    // Each step is presented before the next, so a second step starts from whatever the first left
    // set on the terminal.
    for (const Step& s : c.steps) {
      scroll(s.lines, kText, s.rect);
      // Upwards the opened row is the bottom one, downwards the top one. After two lines up only
      // row 3 gets text and row 2 stays blank.
      put(s.lines > 0 ? s.rect.bottom : s.rect.top, s.rect.left, s.newRow);
      // A change outside the scrolled rectangle, to be sent along with the scroll.
      put(0, 7, "x");
      // Set after scroll() and before the present, since page() resets the whole record. The page
      // must come out right even then.
      scrolls.lost = c.lost;
      presentTo(w, t);
    }
  }
}

TEST_F(ScreenWriterTest, RenditionChanges) {
  cursor(1, 0);
  present();
  // Neighbours in the list differ, so every round has something to send. Going from 0x8F to 0x07
  // must also switch off blink and bright, not merely set new colours.
  for (uint8_t attribute : {0x1F, 0x70, 0x1E, 0x8F, 0x07}) {
    put(1, 0, "a", attribute);
    present();
  }
  // The depth changes under a writer already in use; it reaches the writer with the next view.
  depth = ColourDepth::None;
  for (uint8_t attribute : {0x01, 0x8F, 0x07, 0x00})
    put(1, 0, "a", attribute), present();
}

TEST_F(ScreenWriterTest, CursorVisibilityIsSentOnChangeOnly) {
  present();
  cursorVisible = false;
  present();
  EXPECT_EQ(present(), "");
  cursorVisible = true;
  // Column 20 is outside the ten columns. The cursor was hidden before, so asking for it here
  // changes nothing on the terminal.
  cursor(0, 20);
  EXPECT_EQ(present(), "") << "a cursor beyond the terminal stays hidden";
  cursor(0, 1);
  present();
}

TEST_F(ScreenWriterTest, TerminalsOfOtherSizes) {
  struct Case {
    const char* name;
    int rows, columns;
  };
  for (const Case& c : {Case{"smaller", 2, 4}, Case{"of one row", 1, kColumns},
                        Case{"larger", kRows + 2, kColumns + 3}}) {
    SCOPED_TRACE(c.name);
    ScreenWriter w(traits, c.rows, c.columns);
    ModelTerminal t(traits, c.rows, c.columns);
    clear(kText);
    // The terminal shows the top left part of the page: four columns leave "abcd", and "never" on
    // row 2 appears only on the larger one.
    put(0, 0, "abcdef");
    put(2, 0, "never");
    cursor(0, 5);
    presentTo(w, t);
    // Row 3 exists only on the larger terminal, so on the other two the cursor moves out of sight.
    cursor(3, 0);
    put(1, 0, "xyz");
    presentTo(w, t);
  }
}

TEST_F(ScreenWriterTest, AResizedTerminalIsPaintedAfresh) {
  paint({"status", "one"});
  scroll(1, kText, {1, 0, 3, kColumns - 1});
  present();
  // The size is the same and the page has not changed since the last present, so only the resize
  // itself can cause output.
  writer.resize(kRows, kColumns);
  terminal.resize(kRows, kColumns);
  EXPECT_NE(present(), "");
}

TEST_F(ScreenWriterTest, LeavingRestoresRegionRenditionAndCursor) {
  paint({"status", "one", "two", "three"});
  put(1, 0, "x", 0x70);
  scroll(1, kText, {1, 0, 2, kColumns - 1});  // a region that stops short of the last row
  cursorVisible = false;
  present();
  // Called on the class, so its bytes cannot depend on what this writer last sent.
  terminal.feed(ScreenWriter::leave());
  EXPECT_TRUE(terminal.cursorVisible());
  // A line feed on the last row scrolls the whole screen only when the region is reset.
  terminal.feed("\x1b[4;1Hz\n");
  EXPECT_EQ(terminal.fault(), "");
  // The page's scroll brought "two" to row 1. The line feed lifts it to row 0 and takes the z from
  // row 3 to row 2.
  EXPECT_EQ(terminal.at(0, 0).glyph, U't') << "the status row scrolled away\n" << terminal.dump();
  EXPECT_EQ(terminal.at(2, 0).glyph, U'z');
  // The z was written after leaving, so it carries the rendition that leaving set.
  EXPECT_EQ(terminal.at(2, 0).rendition, CellStyle{}) << "the normal rendition";
}

}  // namespace
}  // namespace pc
