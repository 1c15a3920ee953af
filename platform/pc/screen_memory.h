// Text-mode screen memory of the two display adapters: what programs write cells into.
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace pc {

constexpr uint16_t kMonoSegment = 0xB000;
constexpr uint16_t kColourSegment = 0xB800;

// Geometry of a text mode: 80x25 in modes 2, 3 and 7, 40x25 in modes 0 and 1.
struct TextGeometry {
  uint8_t columns;
  uint8_t rows;
  uint16_t segment;
  uint16_t bytesPerRow() const { return uint16_t(columns * 2); }
  static TextGeometry of(uint8_t mode);
};

class ScreenMemory {
 public:
  ScreenMemory();

  // The byte at segment:offset. The offset wraps inside the adapter's memory as the
  // hardware's address decoding does, so no offset ever leaves the buffer.
  uint8_t& at(uint16_t segment, uint16_t offset);
  uint8_t at(uint16_t segment, uint16_t offset) const;

  // All of one adapter's memory (16 KB at B800h, 4 KB at B000h).
  std::span<uint8_t> adapter(uint16_t segment);
  std::span<const uint8_t> adapter(uint16_t segment) const;

  // Every cell of one adapter's memory becomes the character with the attribute.
  void fill(uint16_t segment, uint8_t character, uint8_t attribute);

 private:
  std::array<uint8_t, 16 * 1024> colour_;
  std::array<uint8_t, 4 * 1024> mono_;
};

}  // namespace pc
