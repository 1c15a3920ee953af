// The host's list of error positions: its entries as they lie in the host's memory, and
// their offsets kept in step with the text.
#pragma once
#include <cstdint>

#include "core/work_area.h"

namespace core {

// One 6-byte entry: Valid, ErrorOffset and ErrorNumber (little-endian words), reserved.
struct ErrorEntry {
  uint8_t* bytes;
  bool valid() const { return bytes[0] == 1; }
  uint16_t offset() const { return uint16_t(bytes[1] | bytes[2] << 8); }
  void setOffset(uint16_t v) {
    bytes[1] = uint8_t(v);
    bytes[2] = uint8_t(v >> 8);
  }
  uint16_t number() const { return uint16_t(bytes[3] | bytes[4] << 8); }
  ErrorEntry next() const { return {bytes + 6}; }
};

// The list's first entry; null when the host gave none.
uint8_t* FirstErrorEntry();
// Follows an insertion (n > 0) or deletion (n < 0) of |n| bytes at p.
void AdjustErrorList(Position p, int n);

}  // namespace core
