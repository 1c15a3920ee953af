// The units of the text and of the line being edited, which must not mix: a Position in
// the text and a Column of the LineBuffer. Each has the arithmetic that makes sense for
// it: a unit moved by a distance (an int), two of a unit a distance apart, comparisons.
#pragma once
#include <compare>
#include <cstdint>

namespace core {

// A text position: an offset into the WorkArea, 16 bits wide as the records keep it.
// Moving it wraps at 64 KB, as the offset does.
class Position {
 public:
  Position() = default;
  constexpr explicit Position(int offset) : offset_(uint16_t(offset)) {}

  constexpr uint16_t offset() const { return offset_; }

  friend constexpr Position operator+(Position p, int distance) {
    return Position(p.offset_ + distance);
  }
  friend constexpr Position operator-(Position p, int distance) {
    return Position(p.offset_ - distance);
  }
  friend constexpr int operator-(Position a, Position b) { return a.offset_ - b.offset_; }
  constexpr Position& operator+=(int distance) { return *this = *this + distance; }
  constexpr Position& operator-=(int distance) { return *this = *this - distance; }
  constexpr Position& operator++() { return *this += 1; }
  constexpr Position& operator--() { return *this -= 1; }
  constexpr Position operator++(int) {
    Position before = *this;
    ++*this;
    return before;
  }
  constexpr Position operator--(int) {
    Position before = *this;
    --*this;
    return before;
  }
  friend constexpr auto operator<=>(Position, Position) = default;

 private:
  uint16_t offset_;
};
static_assert(sizeof(Position) == 2 && alignof(Position) == alignof(uint16_t));

}  // namespace core
