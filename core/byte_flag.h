// ByteFlag: a flag of the design's records, kept as they keep it, one byte holding FFh
// when set and 0 when clear, and read and written as a bool.
#pragma once
#include <cstdint>
#include <type_traits>

namespace core {

struct ByteFlag {
  uint8_t byte;  // FFh or 0; a host's byte may hold any other value, which reads as set

  constexpr operator bool() const { return byte != 0; }
  constexpr ByteFlag& operator=(bool on) {
    byte = on ? 0xFF : 0;
    return *this;
  }
  // A flag is set or cleared, never given a byte: `= 0xFF` would not say which.
  ByteFlag& operator=(int) = delete;
  friend bool operator==(ByteFlag, int) = delete;
};
static_assert(sizeof(ByteFlag) == 1 && alignof(ByteFlag) == 1);
static_assert(std::is_trivially_copyable_v<ByteFlag> && std::is_standard_layout_v<ByteFlag>);
static_assert(!std::is_assignable_v<ByteFlag&, int> && std::is_assignable_v<ByteFlag&, bool>);

}  // namespace core
