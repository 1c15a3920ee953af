// The text console on standard output and input, for the tools that print and exit:
// their output stays in the terminal, and they work in pipes.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc/text_console.h"

namespace pc {

// A terminal gets cursor sequences, anything else plain text; colours only on a
// terminal whose user has not turned them off.
struct StreamStyle {
  bool terminal = false;
  bool colour = false;
};
// noColour is the NO_COLOR variable; set but empty does not count.
StreamStyle streamStyle(bool outputIsTerminal, const char* noColour);

// The select graphic rendition for a PC attribute. Blink shows as a bright
// background, as on an adapter set for sixteen background colours.
std::string attributeSgr(uint8_t attribute);

class StreamConsole final : public TextConsole {
 public:
  // Standard output and input, styled by isatty(1) and NO_COLOR.
  StreamConsole();
  StreamConsole(std::ostream& out, std::istream& in, StreamStyle style);
  ~StreamConsole() override;
  StreamConsole(const StreamConsole&) = delete;
  StreamConsole& operator=(const StreamConsole&) = delete;

  void clearScreen() override;
  void gotoXY(int column, int row) override;
  // Moves the origin of gotoXY and of the cursor home; a clear still takes the
  // whole terminal, whose size the stream does not know.
  void window(int left, int top, int right, int bottom) override;
  void textAttr(uint8_t attribute) override { attribute_ = attribute; }
  void clearToLineEnd() override;
  void write(std::string_view text) override;
  // End of input reads as 1Ah, the end-of-file key.
  uint8_t readKey() override;
  // The terminal's line discipline echoes what is typed, so nothing is echoed here.
  std::string readLine(std::size_t maxLength = 255) override;
  void wait(uint32_t ms) override;

  // Puts the terminal's colours back if any were set, and flushes; the destructor
  // does the same. False when some output could not be written.
  bool finish();
  // The host's error code of the first output that could not be written; 0 for none.
  int outputError() const { return outputError_; }

 private:
  void showAttribute();              // before anything that paints cells
  void moveTo(int row, int column);  // screen coordinates, 1-based
  void put(uint8_t byte);
  void noteFailure();  // keeps the error of the first failed output

  std::ostream& out_;
  std::istream& in_;
  StreamStyle style_;
  uint8_t attribute_ = 0x07;
  std::optional<uint8_t> shown_;  // the attribute the terminal was last set to
  int originRow_ = 1, originColumn_ = 1;
  // Plain text only: where the text written so far ends.
  int row_ = 1, column_ = 1;
  int outputError_ = 0;
};

// Finishes the console's output. When some of it could not be written, says so on
// standard error under the program's name and answers false.
bool finishOutput(StreamConsole& console, std::string_view program);

}  // namespace pc
