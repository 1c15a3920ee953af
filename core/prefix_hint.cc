/*
 * Lists a prefix key's second keys on the bottom row by writing the video cells directly, then
 * puts the covered cells back. savedRow and savedRowNumber carry the old row from ShowPrefixHint
 * to RemovePrefixHint, so a hint must be removed before the next is shown; otherwise the hint
 * itself would be saved as the old row.
 */
#include "core/prefix_hint.h"

#include <string>

#include "core/key_bindings.h"
#include "core/work_area.h"
#include "platform/pc/pc.h"

namespace core {
namespace {

// The bottom row as it was before the hint covered it.
uint8_t savedRow[2 * 256];
// -1 while no hint is up, which makes a removal then do nothing.
int savedRowNumber = -1;

}  // namespace

void ShowPrefixHint(uint8_t prefix) {
  auto& video = pc::machine().video;
  int row = video.rows() - 1, width = video.geometry().columns;
  std::string hint = std::string("^") + char(prefix + 0x40) + ":";
  bool cut = false;
  // Letters first, then digits (the markers): the row holds only so many.
  const auto bindings = LiveBindings();
  for (bool digits : {false, true}) {
    for (const Binding& b : bindings) {
      for (const uint8_t* entry : {b.primary, b.secondary}) {
        if (IsNoKey(entry) || entry[0] != 2 || entry[1] != prefix) continue;
        uint8_t second = entry[2];
        if ((second >= '0' && second <= '9') != digits) continue;
        std::string word = b.hint.empty() ? std::string(b.name) : std::string(b.hint);
        // A bare "^K:" is three characters long, so the first item gets one blank and later ones
        // two; 02h shows as B.
        std::string item = std::string(hint.size() > 3 ? "  " : " ") +
                           char(second < 0x20 ? second + 0x40 : second) + " " + word;
        // Four cells stay free for " ...", so 80 columns hold 76 of items. Once one fails to fit,
        // shorter ones after it are dropped too.
        if (cut || int(hint.size() + item.size()) > width - 4) {
          cut = true;
          continue;
        }
        hint += item;
      }
    }
  }
  if (cut) hint += " ...";
  savedRowNumber = row;
  uint8_t attribute = wa().ActivePalette[1];
  for (int c = 0; c < width; ++c) {
    uint8_t* cell = &video.cell(uint8_t(row), uint8_t(c));
    savedRow[2 * c] = cell[0];
    savedRow[2 * c + 1] = cell[1];
    cell[0] = c < int(hint.size()) ? uint8_t(hint[std::size_t(c)]) : ' ';
    cell[1] = attribute;
  }
}

void RemovePrefixHint() {
  if (savedRowNumber < 0) return;
  auto& video = pc::machine().video;
  int width = video.geometry().columns;
  for (int c = 0; c < width; ++c) {
    uint8_t* cell = &video.cell(uint8_t(savedRowNumber), uint8_t(c));
    cell[0] = savedRow[2 * c];
    cell[1] = savedRow[2 * c + 1];
  }
  savedRowNumber = -1;
}

}  // namespace core
