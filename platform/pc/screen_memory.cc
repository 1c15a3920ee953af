/*
 * Holds the two adapters' memory as character and attribute byte pairs, picked by segment. Byte
 * access and filling both go through adapter, which accepts only the two known segments.
 */
#include "platform/pc/screen_memory.h"

#include <cassert>

namespace pc {

TextGeometry TextGeometry::of(uint8_t mode, uint8_t rows) {
  switch (mode) {
    case 0:
    case 1:
      return {40, rows, kColourSegment};
    case 7:
      return {80, rows, kMonoSegment};
    default:
      return {80, rows, kColourSegment};
  }
}

ScreenMemory::ScreenMemory() {
  fill(kColourSegment, ' ', 0x07);
  fill(kMonoSegment, ' ', 0x07);
}

std::span<uint8_t> ScreenMemory::adapter(uint16_t segment) {
  assert(segment == kColourSegment || segment == kMonoSegment);
  if (segment == kMonoSegment) return mono_;
  return colour_;
}

std::span<const uint8_t> ScreenMemory::adapter(uint16_t segment) const {
  // The cast is harmless: the other overload only picks an array, and the result becomes a
  // read-only span.
  return const_cast<ScreenMemory*>(this)->adapter(segment);
}

uint8_t& ScreenMemory::at(uint16_t segment, uint16_t offset) {
  auto memory = adapter(segment);
  // The mask works because the size is a power of two: with 4000h bytes, offset 4001h reaches byte
  // 1.
  return memory[offset & (memory.size() - 1)];
}

uint8_t ScreenMemory::at(uint16_t segment, uint16_t offset) const {
  auto memory = adapter(segment);
  return memory[offset & (memory.size() - 1)];
}

void ScreenMemory::fill(uint16_t segment, uint8_t character, uint8_t attribute) {
  auto memory = adapter(segment);
  for (std::size_t i = 0; i < memory.size(); i += 2) {
    memory[i] = character;
    memory[i + 1] = attribute;
  }
}

}  // namespace pc
