/*
 * Carries out the text-mode video calls directly on screen memory, with the cursor and mode kept
 * here. Geometry is worked out afresh from mode and row count on each call, so a change of either
 * takes effect at once. Scrolls alter memory and are also recorded, until takeScrolls hands the
 * record over and starts an empty one.
 */
#include "platform/pc/video_bios.h"

#include <algorithm>
#include <utility>

#include "platform/pc/backend.h"

namespace pc {

VideoBios::VideoBios(ScreenMemory& screen, Backend& backend) : screen_(screen), backend_(backend) {}

void VideoBios::setMode(uint8_t mode) {
  mode_ = mode;
  // The mode is already stored, so this fills the new mode's adapter, all of its memory and not
  // just the visible page.
  screen_.fill(geometry().segment, ' ', 0x07);
  row_ = column_ = 0;
  scrolls_.lost = true;
}

void VideoBios::displayChanged(int rows, uint8_t mode) {
  // Clamping comes before the subtraction, so the byte stays within 4 to 99: 200 rows asked for
  // are stored as 99.
  rowsMinusOne_ = uint8_t(std::clamp(rows, kFewestRows, kMostRows) - 1);
  displayMode_ = mode;
}

void VideoBios::setCursor(uint8_t row, uint8_t column) {
  row_ = row;
  column_ = column;
}

uint8_t& VideoBios::cell(uint8_t row, uint8_t column) {
  auto g = geometry();
  return screen_.at(g.segment, uint16_t(row * g.bytesPerRow() + 2 * column));
}

void VideoBios::scroll(int direction, uint8_t lines, uint8_t attribute, ScreenRect rect) {
  auto g = geometry();
  rect.bottom = std::min<uint8_t>(rect.bottom, g.rows - 1);
  rect.right = std::min<uint8_t>(rect.right, g.columns - 1);
  if (rect.top > rect.bottom || rect.left > rect.right) return;
  int height = rect.bottom - rect.top + 1;
  if (lines == 0 || lines > height) lines = uint8_t(height);
  // Recorded after clamping, so a display gets a rectangle on the screen and a line count from 1
  // to its height. When the record is full, the scroll itself still goes ahead.
  if (scrolls_.count < RecordedScrolls::kKept)
    scrolls_.kept[scrolls_.count++] = {direction * lines, attribute, rect};
  else
    scrolls_.lost = true;
  auto copyRow = [&](int to, int from) {
    for (int c = rect.left; c <= rect.right; ++c) {
      cell(uint8_t(to), uint8_t(c)) = cell(uint8_t(from), uint8_t(c));
      (&cell(uint8_t(to), uint8_t(c)))[1] = (&cell(uint8_t(from), uint8_t(c)))[1];
    }
  };
  auto blankRow = [&](int r) {
    for (int c = rect.left; c <= rect.right; ++c) {
      cell(uint8_t(r), uint8_t(c)) = ' ';
      (&cell(uint8_t(r), uint8_t(c)))[1] = attribute;
    }
  };
  // Rows are copied starting from the edge they move towards, so each is read before it is
  // overwritten. Up by 2 in rows 0 to 4: row 0 takes 2, 1 takes 3, 2 takes 4, then 3 and 4 are
  // blanked. Scrolling the full height copies nothing.
  if (direction > 0) {  // up
    for (int r = rect.top; r + lines <= rect.bottom; ++r)
      copyRow(r, r + lines);
    for (int r = rect.bottom - lines + 1; r <= rect.bottom; ++r)
      blankRow(r);
  } else {
    for (int r = rect.bottom; r - lines >= rect.top; --r)
      copyRow(r, r - lines);
    for (int r = rect.top; r < rect.top + lines; ++r)
      blankRow(r);
  }
}

void VideoBios::scrollUp(uint8_t lines, uint8_t attribute, ScreenRect rect) {
  scroll(+1, lines, attribute, rect);
}

void VideoBios::scrollDown(uint8_t lines, uint8_t attribute, ScreenRect rect) {
  scroll(-1, lines, attribute, rect);
}

void VideoBios::writeCharAttr(uint8_t character, uint8_t attribute, uint16_t count) {
  auto g = geometry();
  uint16_t offset = uint16_t(row_ * g.bytesPerRow() + 2 * column_);
  // Writing runs on into following rows but stops at the page's end, byte 4000 for 80 by 25.
  uint16_t pageEnd = uint16_t(g.rows * g.bytesPerRow());
  for (uint16_t i = 0; i < count && offset < pageEnd; ++i, offset += 2) {
    screen_.at(g.segment, offset) = character;
    screen_.at(g.segment, uint16_t(offset + 1)) = attribute;
  }
}

void VideoBios::teletype(uint8_t character) {
  auto g = geometry();
  switch (character) {
    case 0x07:
      backend_.bell();
      return;
    case 0x08:
      if (column_ > 0) --column_;
      return;
    case 0x0D:
      column_ = 0;
      return;
    case 0x0A:
      break;
    default:
      // Only the character byte changes; the cell keeps its attribute. Past the last column,
      // control falls into the line feed below.
      cell(row_, column_) = character;
      if (++column_ < g.columns) return;
      column_ = 0;
  }
  if (row_ + 1 < g.rows) {
    ++row_;
  } else {
    // The uncovered row takes its colours from the first cell of the cursor's row, read before the
    // scroll moves it.
    uint8_t attribute = (&cell(row_, 0))[1];
    scrollUp(1, attribute, {0, 0, uint8_t(g.rows - 1), uint8_t(g.columns - 1)});
  }
}

RecordedScrolls VideoBios::takeScrolls() {
  return std::exchange(scrolls_, {});
}

uint8_t VideoBios::readStatusPort() {
  // Successive reads give 09h, 00h, 09h, so a loop waiting for either state of these bits ends.
  status_ ^= 0x09;  // display-enable and vertical retrace bits
  return status_;
}

}  // namespace pc
