// Text-mode screen memory of the two display adapters: what programs write cells into.
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace pc {

constexpr uint16_t kMonoSegment = 0xB000;
constexpr uint16_t kColourSegment = 0xB800;

// The rows a text screen may have: the display's height, held to these bounds. At 100
// rows of 80 columns a page takes 16,000 bytes, which either adapter's memory holds.
constexpr int kFewestRows = 5, kMostRows = 100;

// Geometry of a text mode: 80 columns in modes 2, 3 and 7, 40 in modes 0 and 1, on the
// rows the display has (25 on a PC's own display).
struct TextGeometry {
  uint8_t columns;
  uint8_t rows;
  uint16_t segment;
  uint16_t bytesPerRow() const { return uint16_t(columns * 2); }
  static TextGeometry of(uint8_t mode, uint8_t rows = 25);
};

class ScreenMemory {
 public:
  ScreenMemory();

  // The byte at segment:offset. The offset wraps inside the adapter's memory as the
  // hardware's address decoding does, so no offset ever leaves the buffer.
  uint8_t& at(uint16_t segment, uint16_t offset);
  uint8_t at(uint16_t segment, uint16_t offset) const;

  // All of one adapter's memory: 16 KB at B800h and at B000h (the later monochrome cards).
  std::span<uint8_t> adapter(uint16_t segment);
  std::span<const uint8_t> adapter(uint16_t segment) const;

  // Every cell of one adapter's memory becomes the character with the attribute.
  void fill(uint16_t segment, uint8_t character, uint8_t attribute);

 private:
  std::array<uint8_t, 16 * 1024> colour_;
  std::array<uint8_t, 16 * 1024> mono_;
};

}  // namespace pc
