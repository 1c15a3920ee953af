/*
 * Keeps a text window on the emulated screen by turning 1-based, window-relative coordinates into
 * the 0-based absolute ones the video service takes. Output passes byte by byte through put, which
 * writes a cell, then moves the cursor itself, wrapping and scrolling within the window. The
 * cursor is held by the video service, so each step reads it back from there. Typed keys come from
 * readKey, and readLine echoes them through the same output path.
 */
#include "platform/pc/screen_console.h"

#include <utility>

namespace pc {

ScreenConsole::ScreenConsole(Pc& pc) : pc_(pc) {
  auto g = pc_.video.geometry();
  window_ = {0, 0, uint8_t(g.rows - 1), uint8_t(g.columns - 1)};
}

void ScreenConsole::window(int left, int top, int right, int bottom) {
  auto g = pc_.video.geometry();
  // A window that does not fit the current screen is ignored whole, leaving the old one and the
  // cursor alone.
  if (left < 1 || top < 1 || left > right || top > bottom || right > g.columns || bottom > g.rows)
    return;
  window_ = {uint8_t(top - 1), uint8_t(left - 1), uint8_t(bottom - 1), uint8_t(right - 1)};
  pc_.video.setCursor(window_.top, window_.left);
}

void ScreenConsole::clearScreen() {
  pc_.video.scrollUp(0, attribute_, window_);
  pc_.video.setCursor(window_.top, window_.left);
}

void ScreenConsole::gotoXY(int column, int row) {
  int r = window_.top + row - 1, c = window_.left + column - 1;
  if (row < 1 || column < 1 || r > window_.bottom || c > window_.right) return;
  pc_.video.setCursor(uint8_t(r), uint8_t(c));
}

void ScreenConsole::clearToLineEnd() {
  auto& v = pc_.video;
  if (v.cursorColumn() > window_.right) return;
  // Both edges count: from column 70 to a right edge of 79, ten cells are blanked.
  v.writeCharAttr(' ', attribute_, uint16_t(window_.right - v.cursorColumn() + 1));
}

void ScreenConsole::lineFeed() {
  auto& v = pc_.video;
  if (v.cursorRow() < window_.bottom)
    v.setCursor(uint8_t(v.cursorRow() + 1), v.cursorColumn());
  else
    v.scrollUp(1, attribute_, window_);
}

void ScreenConsole::put(uint8_t character) {
  auto& v = pc_.video;
  switch (character) {
    case 0x07:
      pc_.backend.bell();
      return;
    case 0x08:
      if (v.cursorColumn() > window_.left)
        v.setCursor(v.cursorRow(), uint8_t(v.cursorColumn() - 1));
      return;
    case 0x0A:
      lineFeed();
      return;
    case 0x0D:
      v.setCursor(v.cursorRow(), window_.left);
      return;
  }
  // This write leaves the cursor where it is, so the advance follows here; filling the window's
  // bottom right cell scrolls at once.
  v.writeCharAttr(character, attribute_);
  if (v.cursorColumn() < window_.right) {
    v.setCursor(v.cursorRow(), uint8_t(v.cursorColumn() + 1));
  } else {
    v.setCursor(v.cursorRow(), window_.left);
    lineFeed();
  }
}

void ScreenConsole::write(std::string_view text) {
  for (unsigned char c : text)
    put(c);
}

uint8_t ScreenConsole::readKey() {
  // The second half of an extended key, handed out before the keyboard is read again.
  if (pendingScan_) return std::exchange(pendingScan_, 0);
  KeyWord key = pc_.keyboard.read();
  if (key.isExtended()) pendingScan_ = key.scan;
  return key.character;
}

std::string ScreenConsole::readLine(std::size_t maxLength) {
  std::string line;
  for (;;) {
    uint8_t c = readKey();
    if (c == 0) {  // an extended key has no place in a line
      // Takes the scan code too, or it would be read as a typed character.
      readKey();
      continue;
    }
    if (c == 0x0D) break;
    if (c == 0x08 || c == 0x7F) {
      if (!line.empty()) {
        line.pop_back();
        write("\b \b");
      }
      continue;
    }
    if (c < 0x20 || line.size() >= maxLength) continue;
    line += char(c);
    put(c);
  }
  write("\r\n");
  return line;
}

}  // namespace pc
