// Time for the PC: a monotonic millisecond count, waits, and the time of day.
#pragma once
#include <cstdint>

namespace pc {

struct TimeOfDay {
  uint8_t hours, minutes, seconds, hundredths;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint64_t milliseconds() = 0;
  virtual void sleep(uint32_t ms) = 0;
  virtual TimeOfDay timeOfDay() = 0;
};

// The wall clock of the host.
class RealClock final : public Clock {
 public:
  uint64_t milliseconds() override;
  void sleep(uint32_t ms) override;
  TimeOfDay timeOfDay() override;
};

// A clock that moves only when someone sleeps, so a 1000 ms wait costs no real time.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(uint64_t startOfDayMs = 9 * 3600 * 1000) : now_(startOfDayMs) {}
  uint64_t milliseconds() override { return now_; }
  void sleep(uint32_t ms) override { now_ += ms; }
  TimeOfDay timeOfDay() override;

 private:
  uint64_t now_;
};

// Splits milliseconds since midnight into the DOS time of day.
TimeOfDay timeOfDayFromMs(uint64_t msSinceMidnight);

}  // namespace pc
