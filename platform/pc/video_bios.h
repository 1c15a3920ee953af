// The BIOS video service on screen memory: mode, cursor, scrolling, character writes.
#pragma once
#include <cstdint>

#include "platform/pc/screen_memory.h"

namespace pc {

class Backend;

// A rectangle of the screen, 0-based and inclusive, as the scroll functions take it.
struct ScreenRect {
  uint8_t top, left, bottom, right;
};

// A scroll of the screen as the BIOS did it, for a display to repeat instead of redrawing.
struct ScrollRecord {
  int lines;  // up when positive, down when negative; the whole rectangle when it reaches its
              // height
  uint8_t attribute;
  ScreenRect rect;
};

// The scrolls since a display last took them. A few are kept; beyond that, or once the
// mode changed, only that some were lost, and the display redraws what differs.
struct RecordedScrolls {
  static constexpr int kKept = 8;
  ScrollRecord kept[kKept];
  int count = 0;
  bool lost = false;
};

class VideoBios {
 public:
  VideoBios(ScreenMemory& screen, Backend& backend);

  void setMode(uint8_t mode);  // clears the screen and homes the cursor
  uint8_t mode() const { return mode_; }
  TextGeometry geometry() const { return TextGeometry::of(mode_, rows()); }

  // The rows of the text screen, from the BIOS data area's rows-minus-one byte.
  uint8_t rows() const { return uint8_t(rowsMinusOne_ + 1); }
  // The backend's side: the display now shows this many rows, held to kFewestRows to
  // kMostRows, and its width suits this text mode. The rows count at once; the mode is
  // only what a program should set when it follows the display (displayMode()).
  void displayChanged(int rows, uint8_t mode);
  uint8_t displayMode() const { return displayMode_; }

  void setCursor(uint8_t row, uint8_t column);
  uint8_t cursorRow() const { return row_; }
  uint8_t cursorColumn() const { return column_; }

  // Moves the rectangle's contents up (or down) by lines; the rows uncovered become
  // blanks in the attribute. Zero lines, or more than the rectangle holds, clears it.
  void scrollUp(uint8_t lines, uint8_t attribute, ScreenRect rect);
  void scrollDown(uint8_t lines, uint8_t attribute, ScreenRect rect);

  // Writes the character count times from the cursor on; the cursor stays.
  void writeCharAttr(uint8_t character, uint8_t attribute, uint16_t count = 1);
  // Teletype output: the bell sounds, CR, LF and BS move, others are written and advance.
  void teletype(uint8_t character);

  // The scrolls recorded since the last call, which starts a new record.
  RecordedScrolls takeScrolls();

  // The colour adapter's status port 3DAh: retrace bits toggle on every read.
  uint8_t readStatusPort();

  uint8_t& cell(uint8_t row, uint8_t column);  // the character byte; the attribute follows it

 private:
  void scroll(int direction, uint8_t lines, uint8_t attribute, ScreenRect rect);

  ScreenMemory& screen_;
  Backend& backend_;
  uint8_t mode_ = 3;
  uint8_t rowsMinusOne_ = 24;  // the BIOS data area's byte at 0040:0084h
  uint8_t displayMode_ = 3;
  uint8_t row_ = 0, column_ = 0;
  uint8_t status_ = 0;
  RecordedScrolls scrolls_;
};

}  // namespace pc
