// The units of the text and of the line being edited, which must not mix: a Position in
// the text and a Column of the LineBuffer. Each has the arithmetic that makes sense for
// it: moved by a distance (an int), two of one unit a distance apart, compared only with
// its own kind.
#pragma once
#include <compare>
#include <cstdint>
#include <type_traits>

namespace core {

// What a unit Self can do, kept in Rep, the width the records give it.
template <class Self, class Rep>
class Unit {
 public:
  Unit() = default;
  constexpr explicit Unit(int value) : value_(Rep(value)) {}

  friend constexpr Self operator+(Self u, int distance) { return Self(u.value_ + distance); }
  friend constexpr Self operator-(Self u, int distance) { return Self(u.value_ - distance); }
  friend constexpr int operator-(Self a, Self b) { return a.value_ - b.value_; }
  constexpr Self& operator+=(int distance) { return self() = self() + distance; }
  constexpr Self& operator-=(int distance) { return self() = self() - distance; }
  constexpr Self& operator++() { return *this += 1; }
  constexpr Self& operator--() { return *this -= 1; }
  constexpr Self operator++(int) {
    Self before = self();
    ++*this;
    return before;
  }
  constexpr Self operator--(int) {
    Self before = self();
    --*this;
    return before;
  }
  friend constexpr auto operator<=>(const Unit&, const Unit&) = default;

 protected:
  constexpr Rep value() const { return value_; }

 private:
  constexpr Self& self() { return static_cast<Self&>(*this); }
  Rep value_;
};

// A text position: an offset into the WorkArea, 16 bits wide as the records keep it.
// Moving it wraps at 64 KB, as the offset does.
class Position : public Unit<Position, uint16_t> {
 public:
  using Unit::Unit;
  constexpr uint16_t offset() const { return value(); }
};
static_assert(sizeof(Position) == 2 && alignof(Position) == alignof(uint16_t));

// A LineBuffer column: an index into the line being edited, 0 to 249. Column -1 stands
// before the line's first, where a blank line's last non-blank is.
class Column : public Unit<Column, int16_t> {
 public:
  using Unit::Unit;
  constexpr int index() const { return value(); }
};
static_assert(sizeof(Column) == 2 && alignof(Column) == alignof(uint16_t));

// Neither unit is made from a bare number without saying so, nor from the other, nor
// compared with the other.
template <class A, class B>
concept ComparableUnits = requires(A a, B b) {
  a < b;
};
static_assert(!std::is_convertible_v<int, Position> && !std::is_convertible_v<int, Column>);
static_assert(!std::is_constructible_v<Position, Column> &&
              !std::is_constructible_v<Column, Position>);
static_assert(!ComparableUnits<Position, Column> && !ComparableUnits<Position, int>);

}  // namespace core
