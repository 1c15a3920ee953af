/*
 * Holds a text page as bytes, character then attribute for each cell, and alters it with draws
 * from one seeded generator, so an added draw changes what follows it. A caller alternates
 * change(), which edits cells, cursor and scroll records, with take(), which hands the page over
 * and empties the records. Only scroll() adds records; other edits show in the bytes alone. Too
 * many scrolls, or an imitated mode change, set a lost flag that lasts until take().
 */
#include "tests/random_page.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pc {

RandomPage::RandomPage(uint32_t seed, const Options& options)
    : random_(seed),
      rows_(options.rows),
      columns_(options.columns),
      depth_(options.depth),
      anyByte_(options.anyByte) {
  constexpr std::array<uint8_t, 4> kBases = {0x1E, 0x07, 0x17, 0x30};
  // Drawn before the page is filled, since each cell starts as a blank in this attribute.
  base_ = kBases[std::size_t(below(int(kBases.size())))];
  memory_.resize(std::size_t(rows_) * columns_ * 2);
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < columns_; ++c)
      put(r, c, ' ', base_);
}

uint8_t RandomPage::glyph() {
  // Of 20 equally likely kinds 12 give a letter and 3 a blank; the other 5 give any byte or one of
  // a short list.
  int kind = below(20);
  if (kind < 12) return uint8_t((below(2) ? 'a' : 'A') + below(26));
  if (kind < 15) return ' ';
  if (anyByte_) return uint8_t(below(256));
  constexpr std::array<uint8_t, 8> kOthers = {'0', '7', '.', 0x82, 0x81, 0xB3, 0xC4, 0xDA};
  return kOthers[std::size_t(below(int(kOthers.size())))];
}

uint8_t RandomPage::attribute() {
  // Text, status, plain, bright, alarm, blinking, and the monochrome adapter's underline,
  // hidden, bright and blinking ones.
  constexpr std::array<uint8_t, 10> kCommon = {0x70, 0x07, 0x1F, 0x4F, 0x9E,
                                               0x01, 0x0F, 0x00, 0x87, 0x09};
  int kind = below(10);
  if (kind < 4) return base_;
  if (kind < 9) return kCommon[std::size_t(below(int(kCommon.size())))];
  return uint8_t(below(256));
}

void RandomPage::put(int row, int column, uint8_t character, uint8_t attribute) {
  // With 80 columns, row 1, column 2 gives (80 + 2) * 2 = 164 for the character and 165 for its
  // attribute. Row and column must lie on the page.
  std::size_t offset = (std::size_t(row) * columns_ + column) * 2;
  memory_[offset] = character;
  memory_[offset + 1] = attribute;
}

void RandomPage::text(int row, int column, int length) {
  uint8_t attr = attribute();
  // The header has no step because each branch moves c itself. A run of blanks, 1 to 8 cells, can
  // pass column + length but stops at the row's end.
  for (int c = column; c < column + length && c < columns_;) {
    if (below(6) == 0) {  // a run of blanks between words
      for (int end = std::min(columns_, c + 1 + below(8)); c < end; ++c)
        put(row, c, ' ', attr);
      continue;
    }
    put(row, c++, glyph(), below(5) ? attr : attribute());
  }
}

void RandomPage::shiftRow(int row, int column, int by) {
  uint8_t* cells = &memory_[std::size_t(row) * columns_ * 2];
  if (by > 0) {
    // Goes from the right end backwards, so a cell is read before it is overwritten. The cells
    // from column to column + by - 1 keep their old contents for the caller to fill.
    for (int c = columns_ - 1; c >= column + by; --c)
      std::copy_n(cells + 2 * (c - by), 2, cells + 2 * c);
  } else {
    int k = -by;
    for (int c = column; c + k < columns_; ++c)
      std::copy_n(cells + 2 * (c + k), 2, cells + 2 * c);
    // With 80 columns, column 78 and k = 3, columns_ - k is 77; the larger value, 78, keeps the
    // cell left of column untouched.
    for (int c = std::max(column, columns_ - k); c < columns_; ++c)
      put(row, c, ' ', base_);
  }
}

void RandomPage::scroll(int lines, uint8_t attribute, ScreenRect rect) {
  // The BIOS's rules: the rectangle kept on the page, zero or too many lines clear it.
  rect.bottom = uint8_t(std::min(int(rect.bottom), rows_ - 1));
  rect.right = uint8_t(std::min(int(rect.right), columns_ - 1));
  int height = rect.bottom - rect.top + 1, n = std::abs(lines);
  // Rows 2 to 6 with 0 or 9 lines give n = 5, and the record holds that 5, not the number asked
  // for.
  if (n == 0 || n > height) n = height;
  int direction = lines < 0 ? -1 : 1;
  recordScroll({direction * n, attribute, rect});
  auto copyRow = [&](int to, int from) {
    for (int c = rect.left; c <= rect.right; ++c) {
      std::size_t f = (std::size_t(from) * columns_ + c) * 2;
      put(to, c, memory_[f], memory_[f + 1]);
    }
  };
  auto blankRow = [&](int r) {
    for (int c = rect.left; c <= rect.right; ++c)
      put(r, c, ' ', attribute);
  };
  if (direction > 0) {
    // Rows 2 to 6 scrolled up by 2: rows 2 to 4 receive 4 to 6, top first so that a source is read
    // before it is replaced, then 5 and 6 go blank. With n equal to the height nothing is copied.
    for (int r = rect.top; r + n <= rect.bottom; ++r)
      copyRow(r, r + n);
    for (int r = rect.bottom - n + 1; r <= rect.bottom; ++r)
      blankRow(r);
  } else {
    for (int r = rect.bottom; r - n >= rect.top; --r)
      copyRow(r, r - n);
    for (int r = rect.top; r < rect.top + n; ++r)
      blankRow(r);
  }
}

void RandomPage::recordScroll(const ScrollRecord& record) {
  if (scrolls_.count < RecordedScrolls::kKept)
    scrolls_.kept[scrolls_.count++] = record;
  else
    scrolls_.lost = true;
}

void RandomPage::change() {
  int changes = below(8) == 0 ? 6 + below(6) : 1 + below(4);
  for (int k = 0; k < changes; ++k) {
    int kind = below(100), row = below(rows_), column = below(columns_);
    uint8_t scrollAttribute = below(10) < 7 ? base_ : attribute();
    if (kind < 25) {
      text(row, column, 1 + below(columns_ - column));
    } else if (kind < 33) {
      uint8_t attr = below(10) < 7 ? base_ : attribute();
      for (int c = column, end = column + 1 + below(columns_ - column); c < end; ++c)
        put(row, c, ' ', attr);
    } else if (kind < 43) {
      for (int n = 1 + below(3); n > 0; --n)
        put(row, below(columns_), glyph(), attribute());
    } else if (kind < 53) {
      int by = 1 + below(3);
      std::size_t offset = (std::size_t(row) * columns_ + column) * 2 + 1;
      // Read before the shift, so the inserted cells take the attribute of the cell they push
      // aside.
      uint8_t attr = memory_[offset];
      shiftRow(row, column, by);
      for (int c = column; c < column + by && c < columns_; ++c)
        put(row, c, glyph(), attr);
    } else if (kind < 61) {
      shiftRow(row, column, -(1 + below(3)));
    } else if (kind < 73) {
      int top = below(rows_), bottom = top + below(rows_ - top), height = bottom - top + 1;
      // Heights of 1 to 3 can draw one line more than they have, which exercises the clearing rule
      // in scroll(): height 2 draws 1 to 3.
      int lines = below(10) == 0 ? 0 : 1 + below(std::min(height + 1, 4));
      scroll(below(2) ? lines : -lines, scrollAttribute,
             {uint8_t(top), 0, uint8_t(bottom), uint8_t(columns_ - 1)});
    } else if (kind < 77) {
      int top = below(rows_), bottom = top + below(rows_ - top), left = below(columns_);
      int right = left + below(columns_ - left);
      scroll(below(2) ? 1 : -1, scrollAttribute,
             {uint8_t(top), uint8_t(left), uint8_t(bottom), uint8_t(right)});
    } else if (kind < 80) {
      scrolls_.lost = true;  // as a mode change loses them
    } else if (kind < 88) {
      // The status row: its numbers change, sometimes all of it.
      if (below(3) == 0) {
        for (int c = 0; c < columns_; ++c)
          put(0, c, ' ', 0x70);
        text(0, 0, columns_ / 2);
      } else {
        put(0, below(columns_), uint8_t('0' + below(10)), 0x70);
      }
    } else if (kind < 97) {
      cursorRow_ = below(10) == 0 ? rows_ : row;
      cursorColumn_ = column;
      if (below(10) == 0) cursorVisible_ = !cursorVisible_;
    } else if (below(2)) {
      // Clearing through scroll() leaves a record; the loop in the other branch leaves the same
      // cells without one.
      scroll(0, scrollAttribute, {0, 0, uint8_t(rows_ - 1), uint8_t(columns_ - 1)});
    } else {
      for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c)
          put(r, c, ' ', scrollAttribute);
    }
  }
  if (below(2)) {  // most keys move the cursor
    cursorRow_ = below(rows_);
    cursorColumn_ = below(columns_);
  }
}

PageView RandomPage::take() {
  return {TextGeometry{uint8_t(columns_), uint8_t(rows_), kColourSegment},
          memory_,
          depth_,
          cursorRow_,
          cursorColumn_,
          cursorVisible_,
          std::exchange(scrolls_, {})};
}

ScreenWriter::Cell RandomPage::look(int row, int column) const {
  std::size_t offset = (std::size_t(row) * columns_ + column) * 2;
  return ScreenWriter::lookOf(memory_[offset], memory_[offset + 1], depth_);
}

}  // namespace pc
