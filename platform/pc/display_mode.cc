/*
 * Picks the startup mode by width and colour: 79 columns with colour give 1.
 */
#include "platform/pc/display_mode.h"

namespace pc {

uint8_t startupModeFor(int columns, bool colour) {
  bool wide = columns >= 80;
  if (colour) return wide ? 3 : 1;
  return wide ? 7 : 0;
}

}  // namespace pc
