// Screen memory shown on the terminal: curses sets the terminal up, the screen writer
// works out what to send, and each showing goes out in one write.
#pragma once
#include <string>

#include "platform/pc/attribute_colours.h"
#include "platform/pc/pc.h"
#include "platform/terminal/screen_writer.h"

namespace pc {

class TerminalScreen {
 public:
  // Needs the curses screen set up; hands curses' own setup to the terminal first.
  explicit TerminalScreen(ColourDepth depth);
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // The visible page of the current mode and the BIOS cursor, taking the scrolls the
  // BIOS recorded; what does not fit the terminal is left out, and a cursor outside it
  // is hidden.
  void show(Pc& pc);
  // The terminal has a new size (curses knows it): the next show() paints it afresh.
  void invalidate();

 private:
  static void send(const std::string& bytes);

  ColourDepth depth_;
  ScreenWriter writer_;
};

}  // namespace pc
