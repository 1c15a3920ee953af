// How a PC text attribute looks on a terminal: colours in the terminal's numbering, or
// on a display without colours the monochrome adapter's underline, bright and reverse.
#pragma once
#include <cstdint>
#include <utility>

namespace pc {

enum class ColourDepth {
  None,     // no colours: attributes read as the monochrome adapter's
  Eight,    // bright foregrounds are drawn bold, the blink bit blinks
  Sixteen,  // bright foregrounds and backgrounds are colours 8 to 15
};

// The colour depth to draw with: NO_COLOR (when set and not empty) turns colour off.
ColourDepth colourDepthOf(int terminalColours, const char* noColourSetting);

struct CellStyle {
  int foreground = -1;  // terminal colour number; -1 is the terminal's own default
  int background = -1;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool blink = false;
  bool hidden = false;  // drawn as a blank
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

CellStyle cellStyle(uint8_t attribute, ColourDepth depth);

}  // namespace pc
