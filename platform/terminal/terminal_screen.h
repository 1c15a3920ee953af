// Screen memory shown on the terminal: the screen writer works out what to send, and
// each showing goes out in one write.
#pragma once
#include <string>

#include "platform/pc/attribute_colours.h"
#include "platform/pc/pc.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/terminal_terminfo.h"

namespace pc {

class TerminalScreen {
 public:
  // On a terminal of that size (see TerminalSession); the first show() sends setup first.
  TerminalScreen(ColourDepth depth, TerminalSize size, std::string setup);
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // The visible page of the current mode and the BIOS cursor, taking the scrolls the
  // BIOS recorded; what does not fit the terminal is left out, and a cursor outside it
  // is hidden.
  void show(Pc& pc);
  // The terminal has a new size: the next show() paints it afresh.
  void invalidate(TerminalSize size);

 private:
  ColourDepth depth_;
  std::string setup_;  // until the first show()
  ScreenWriter writer_;
};

}  // namespace pc
