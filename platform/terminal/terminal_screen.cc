#include "platform/terminal/terminal_screen.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/terminal/terminal_terminfo.h"

namespace pc {
namespace {

TerminalTraits traitsOfTerminal() {
  TerminalTraits traits;
  traits.backColourErase = hasBackColourErase();
  termios modes{};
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
  send(setup_.empty() ? writer_.present(page) : std::exchange(setup_, {}) + writer_.present(page));
}

void TerminalScreen::send(const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t written = write(STDOUT_FILENO, bytes.data() + sent, bytes.size() - sent);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // a terminal gone is noticed on input
    sent += std::size_t(written);
  }
}

}  // namespace pc
