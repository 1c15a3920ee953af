// A small deterministic generator for the randomized tests, so a seed means the same
// case on every standard library.
#pragma once
#include <cstdint>
#include <vector>

namespace core {

class Dice {
 public:
  explicit Dice(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return uint32_t(state_ >> 16);
  }
  int below(int n) { return n <= 0 ? 0 : int(next() % uint32_t(n)); }
  bool chance(int percent) { return below(100) < percent; }
  template <class T>
  const T& pick(const std::vector<T>& items) {
    return items[std::size_t(below(int(items.size())))];
  }

 private:
  uint64_t state_;
};

}  // namespace core
