// How a PC text attribute looks on a terminal: colours in the terminal's numbering, or
// on a display without colours the monochrome adapter's underline, bright and reverse.
#pragma once
#include <cstdint>
#include <map>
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

// Colour pairs handed out as the colour combinations are first used, from pair 1 on.
// Pair 0 stands for the terminal's default colours, and for any combination that comes
// after the terminal's pairs are used up.
class ColourPairs {
 public:
  explicit ColourPairs(int available) : available_(available) {}

  struct Pair {
    int number;
    bool isNew;  // the terminal still has to be told its colours
  };
  Pair of(int foreground, int background);

 private:
  int available_;
  std::map<std::pair<int, int>, int> numbers_;
};

}  // namespace pc
