// A text page for screen writer tests of any size, changed at random the ways programs
// change theirs: text and runs of blanks, cells inserted and deleted inside rows, scrolls
// recorded by the BIOS's rules, the status row, the cursor moved and hidden.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "platform/terminal/screen_writer.h"

namespace pc {

class RandomPage {
 public:
  struct Options {
    int rows = 25, columns = 80;
    ColourDepth depth = ColourDepth::Sixteen;
    bool anyByte = true;  // every byte value as a glyph; else ASCII, accents and lines
  };
  RandomPage(uint32_t seed, const Options& options);

  // One present's worth of changes.
  void change();
  // The page as present() takes it; the scrolls are handed over once.
  PageView take();

  // The cell as the writer means it to look.
  ScreenWriter::Cell look(int row, int column) const;
  void setDepth(ColourDepth depth) { depth_ = depth; }
  ColourDepth depth() const { return depth_; }
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  bool cursorVisible() const { return cursorVisible_; }

 private:
  int below(int n) { return int(random_() % uint32_t(n)); }
  uint8_t glyph();
  uint8_t attribute();
  void put(int row, int column, uint8_t character, uint8_t attribute);
  void text(int row, int column, int length);
  void shiftRow(int row, int column, int by);  // right when positive
  void scroll(int lines, uint8_t attribute, ScreenRect rect);
  void recordScroll(const ScrollRecord& record);

  std::mt19937 random_;
  int rows_, columns_;
  ColourDepth depth_;
  bool anyByte_;
  uint8_t base_;  // the attribute of most blanks
  std::vector<uint8_t> memory_;
  int cursorRow_ = 0, cursorColumn_ = 0;
  bool cursorVisible_ = true;
  RecordedScrolls scrolls_;
};

}  // namespace pc
