// Random numbers for secrets: the operating system's cryptographic source, and
// uniform integers over a range drawn from any source.
#pragma once
#include <cstdint>

namespace pc {

// 32 uniformly distributed random bits at a time; tests put a source of their own in.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual uint32_t next() = 0;
};

// The kernel's cryptographic generator (getrandom); it never falls back to a weaker
// one, and throws std::system_error when the kernel gives nothing.
class SystemRandom final : public RandomSource {
 public:
  uint32_t next() override;
};

// A uniform integer from low to high, both included (low <= high). Draws that would
// favour the lower values of the range are discarded rather than folded in.
uint32_t uniformInt(RandomSource& source, uint32_t low, uint32_t high);

}  // namespace pc
