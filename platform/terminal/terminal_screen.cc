/*
 * Gathers the PC's video state into a PageView and sends what the writer makes of it; how the
 * terminal treats erasing and line feeds is read once, at construction.
 */
#include "platform/terminal/terminal_screen.h"

#include <termios.h>
#include <unistd.h>

#include <utility>

#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminal_terminfo.h"

namespace pc {
namespace {

TerminalTraits traitsOfTerminal() {
  TerminalTraits traits;
  traits.backColourErase = hasBackColourErase();
  termios modes{};
  // The tty adds a CR to an LF only with both OPOST and ONLCR set; if the modes cannot be read,
  // the default of no CR stands.
  if (tcgetattr(STDOUT_FILENO, &modes) == 0)
    traits.lineFeedKeepsColumn = !((modes.c_oflag & OPOST) && (modes.c_oflag & ONLCR));
  return traits;
}

}  // namespace

TerminalScreen::TerminalScreen(ColourDepth depth, TerminalSize size, std::string setup)
    : depth_(depth),
      setup_(std::move(setup)),
      writer_(traitsOfTerminal(), size.rows, size.columns) {}

void TerminalScreen::invalidate(TerminalSize size) {
  writer_.resize(size.rows, size.columns);
}

// Setup is swapped for an empty string as it is sent, so later calls send the page's bytes alone.
void TerminalScreen::show(Pc& pc) {
  uint8_t mode = pc.video.mode();
  auto g = pc.video.geometry();
  PageView page{g,
                pc.screen.adapter(g.segment),
                mode == 7 ? ColourDepth::None : depth_,  // the monochrome adapter's attributes
                pc.video.cursorRow(),
                pc.video.cursorColumn(),
                true,
                pc.video.takeScrolls()};
  // One write wakes the terminal once.
  sendToTerminal(setup_.empty() ? writer_.present(page)
                                : std::exchange(setup_, {}) + writer_.present(page));
}

}  // namespace pc
