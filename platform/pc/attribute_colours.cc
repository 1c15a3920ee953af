#include "platform/pc/attribute_colours.h"

#include <array>

namespace pc {
namespace {

// The terminal's number for each colour in the PC's order: black, blue, green, cyan,
// red, magenta, brown, light grey. Terminals count red before blue.
constexpr std::array<int, 8> kTerminalColour = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr uint8_t kBright = 0x08, kBlink = 0x80;

// The monochrome adapter: 00h hides the text, 70h reverses it, 01h underlines it;
// intensity and blink add to any of them.
CellStyle monochrome(uint8_t attribute) {
  int foreground = attribute & 7, background = (attribute >> 4) & 7;
  CellStyle style;
  if (foreground == 0 && background == 0) {
    style.hidden = true;
    return style;
  }
  style.reverse = foreground == 0 && background == 7;
  style.underline = foreground == 1 && background == 0;
  style.bold = (attribute & kBright) != 0;
  style.blink = (attribute & kBlink) != 0;
  return style;
}

}  // namespace

ColourDepth colourDepthOf(int terminalColours, const char* noColourSetting) {
  if (noColourSetting && *noColourSetting) return ColourDepth::None;
  if (terminalColours >= 16) return ColourDepth::Sixteen;
  if (terminalColours >= 8) return ColourDepth::Eight;
  return ColourDepth::None;
}

CellStyle cellStyle(uint8_t attribute, ColourDepth depth) {
  if (depth == ColourDepth::None) return monochrome(attribute);
  bool sixteen = depth == ColourDepth::Sixteen;
  bool bright = (attribute & kBright) != 0, blink = (attribute & kBlink) != 0;
  CellStyle style;
  style.foreground = kTerminalColour[attribute & 7] + (sixteen && bright ? 8 : 0);
  style.background = kTerminalColour[(attribute >> 4) & 7] + (sixteen && blink ? 8 : 0);
  style.bold = !sixteen && bright;
  style.blink = !sixteen && blink;
  return style;
}

}  // namespace pc
