// The text console on the PC's own screen, through the BIOS video and keyboard.
#pragma once
#include "platform/pc/pc.h"
#include "platform/pc/text_console.h"

namespace pc {

// Holds a reference to the Pc, which must outlive the console. Window and attribute are kept here.
class ScreenConsole final : public TextConsole {
 public:
  explicit ScreenConsole(Pc& pc);

  void clearScreen() override;
  void gotoXY(int column, int row) override;
  void window(int left, int top, int right, int bottom) override;
  void textAttr(uint8_t attribute) override { attribute_ = attribute; }
  void clearToLineEnd() override;
  void write(std::string_view text) override;
  uint8_t readKey() override;
  std::string readLine(std::size_t maxLength = 255) override;
  void wait(uint32_t ms) override { pc_.sleep(ms); }

  uint8_t attribute() const { return attribute_; }

 private:
  void put(uint8_t character);
  void lineFeed();

  Pc& pc_;
  // 0-based, inclusive screen coordinates, the form the scroll calls take.
  ScreenRect window_;
  uint8_t attribute_ = 0x07;
  // Scan code still owed after readKey returned 00h; zero when none is waiting.
  uint8_t pendingScan_ = 0;
};

}  // namespace pc
