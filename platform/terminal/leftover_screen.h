// What a program leaves on its screen, as text to print once the display is given back.
#pragma once
#include <cstdint>
#include <string>

#include "platform/pc/screen_memory.h"

namespace pc {

// The rows of the screen from the top down to the last one that is not blank, as UTF-8
// lines with their trailing blanks cut; empty when the whole screen is blank.
// Blank rows above the cursor's row count too, so that what is printed next stands
// where the program's cursor was, below the empty lines it wrote.
std::string leftoverText(const ScreenMemory& screen, TextGeometry geometry, int cursorRow);

}  // namespace pc
