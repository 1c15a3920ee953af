// PC attributes on terminals of each colour depth, and the colour pairs they take.
#include "platform/pc/attribute_colours.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

CellStyle colours(int foreground, int background) {
  CellStyle s;
  s.foreground = foreground;
  s.background = background;
  return s;
}

CellStyle with(CellStyle s, bool CellStyle::*flag) {
  s.*flag = true;
  return s;
}

TEST(AttributeColours, ColourAttributes) {
  struct Case {
    uint8_t attribute;
    ColourDepth depth;
    CellStyle style;
  };
  using enum ColourDepth;
  const Case cases[] = {
      // the PC's colour order becomes the terminal's: blue 1 is 4, red 4 is 1, brown 6 is 3
      {0x07, Sixteen, colours(7, 0)},
      {0x1E, Sixteen, colours(11, 4)},
      {0x14, Sixteen, colours(1, 4)},
      {0x26, Sixteen, colours(3, 2)},
      {0x35, Sixteen, colours(5, 6)},
      {0x70, Sixteen, colours(0, 7)},
      {0x4F, Sixteen, colours(15, 1)},
      {0x08, Sixteen, colours(8, 0)},
      // the blink bit brightens the background where there are 16 colours
      {0x8F, Sixteen, colours(15, 8)},
      {0xC1, Sixteen, colours(4, 9)},
      // with 8 colours bright is bold and the blink bit blinks
      {0x1E, Eight, with(colours(3, 4), &CellStyle::bold)},
      {0x07, Eight, colours(7, 0)},
      {0x87, Eight, with(colours(7, 0), &CellStyle::blink)},
      {0xFF, Eight, with(with(colours(7, 7), &CellStyle::bold), &CellStyle::blink)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cellStyle(c.attribute, c.depth), c.style)
        << std::hex << int(c.attribute) << " depth " << int(c.depth);
}

TEST(AttributeColours, MonochromeAttributes) {
  struct Case {
    uint8_t attribute;
    CellStyle style;
  };
  const CellStyle normal;
  const Case cases[] = {
      {0x07, normal},
      {0x0F, with(normal, &CellStyle::bold)},
      {0x70, with(normal, &CellStyle::reverse)},
      {0x78, with(with(normal, &CellStyle::reverse), &CellStyle::bold)},
      {0x01, with(normal, &CellStyle::underline)},
      {0x09, with(with(normal, &CellStyle::underline), &CellStyle::bold)},
      {0x00, with(normal, &CellStyle::hidden)},
      {0x88, with(normal, &CellStyle::hidden)},
      {0x87, with(normal, &CellStyle::blink)},
      {0xF0, with(with(normal, &CellStyle::reverse), &CellStyle::blink)},
      {0x1E, with(normal, &CellStyle::bold)},  // colours mean nothing to it
      {0x17, normal},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cellStyle(c.attribute, ColourDepth::None), c.style) << std::hex << int(c.attribute);
}

TEST(AttributeColours, DepthFollowsTheTerminalUnlessNoColourIsSet) {
  EXPECT_EQ(colourDepthOf(256, nullptr), ColourDepth::Sixteen);
  EXPECT_EQ(colourDepthOf(16, nullptr), ColourDepth::Sixteen);
  EXPECT_EQ(colourDepthOf(8, nullptr), ColourDepth::Eight);
  EXPECT_EQ(colourDepthOf(-1, nullptr), ColourDepth::None);
  EXPECT_EQ(colourDepthOf(256, "1"), ColourDepth::None);
  EXPECT_EQ(colourDepthOf(256, ""), ColourDepth::Sixteen) << "an empty NO_COLOR does not count";
}

}  // namespace
}  // namespace pc
