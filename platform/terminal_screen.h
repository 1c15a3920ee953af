// Screen memory shown on the curses screen. Only cells that changed since the last
// showing are handed to curses, which then sends the terminal what differs.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/attribute_colours.h"
#include "platform/pc.h"

namespace pc {

class TerminalScreen {
 public:
  // Needs the curses screen set up, with colours started when depth has any.
  explicit TerminalScreen(ColourDepth depth);

  // The visible page of the current mode and the BIOS cursor; what does not fit the
  // terminal is left out, and a cursor outside it is hidden.
  void show(const Pc& pc);
  // The next show() paints the whole terminal afresh, as after a resize.
  void invalidate();

 private:
  void draw(int row, int column, uint8_t character, uint8_t attribute, ColourDepth depth);
  void placeCursor(int row, int column, bool visible);

  ColourDepth depth_;
  ColourPairs pairs_;
  std::vector<int> shown_;  // character + 256 * attribute per cell; -1 when not shown
  int shownMode_ = -1;
  int cursorVisible_ = -1;  // as last set; -1 before the first show
};

}  // namespace pc
