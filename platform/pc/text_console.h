// The text console of the front end and the tools: a window, a cursor, a current
// attribute, line output and key input. Coordinates are 1-based and window-relative.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

class TextConsole {
 public:
  virtual ~TextConsole() = default;

  virtual void clearScreen() = 0;  // the window, in the current attribute; cursor home
  virtual void gotoXY(int column, int row) = 0;
  virtual void window(int left, int top, int right, int bottom) = 0;  // screen coordinates
  virtual void textAttr(uint8_t attribute) = 0;
  virtual void clearToLineEnd() = 0;
  virtual void write(std::string_view text) = 0;  // code page 437 bytes
  void writeLine(std::string_view text = {}) {
    write(text);
    write("\r\n");
  }
  // One key byte; a key without a character code gives 00h, then its scan code.
  virtual uint8_t readKey() = 0;
  // A line of at most maxLength characters, Backspace editing it; Enter ends it.
  virtual std::string readLine(std::size_t maxLength = 255) = 0;
  virtual void wait(uint32_t ms) = 0;
};

}  // namespace pc
