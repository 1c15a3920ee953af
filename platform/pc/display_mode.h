// The BIOS video mode a display starts in, chosen by its width and whether it shows colour.
#pragma once
#include <cstdint>

namespace pc {

// 3 (80 columns, colour) or 1 (40 columns, colour); 7 and 0 without colour. A display
// narrower than 80 columns gets 40, and anything narrower still is clipped.
uint8_t startupModeFor(int columns, bool colour);

}  // namespace pc
