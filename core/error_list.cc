/*
 * Locates the host's error entries and shifts those behind a text change by its size.
 */
#include "core/error_list.h"

#include <algorithm>

namespace core {
namespace {

constexpr uint16_t kNoList = 0xFFFF;

}  // namespace

uint8_t* FirstErrorEntry() {
  const FarPtr& list = wa().Control.ErrorList;
  if (list.offset == kNoList || !list.segment) return nullptr;
  return list.address();
}

void AdjustErrorList(Position p, int n) {
  uint8_t* first = FirstErrorEntry();
  if (!first) return;
  uint16_t q = uint16_t(p - wa().textStart());
  for (ErrorEntry e{first}; e.valid(); e = e.next()) {
    // An entry right at p stays: for p at 10 and n = 2, 11 becomes 13.
    if (e.offset() <= q) continue;
    int moved = e.offset() + n;
    e.setOffset(uint16_t(std::max(moved, 0)));
  }
}

}  // namespace core
