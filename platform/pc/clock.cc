/*
 * The host's steady clock gives the millisecond count, which suits measuring spans, and its local
 * wall clock gives the time of day. The virtual clock derives both from one counter.
 */
#include "platform/pc/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace pc {

TimeOfDay timeOfDayFromMs(uint64_t ms) {
  // A count past midnight wraps: 86,401,230 ms gives 0:00:01 and 23 hundredths.
  ms %= 24ull * 3600 * 1000;
  return {uint8_t(ms / 3600000), uint8_t(ms / 60000 % 60), uint8_t(ms / 1000 % 60),
          uint8_t(ms / 10 % 100)};
}

uint64_t RealClock::milliseconds() {
  using namespace std::chrono;
  return uint64_t(
      duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void RealClock::sleep(uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TimeOfDay RealClock::timeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return {uint8_t(local.tm_hour), uint8_t(local.tm_min), uint8_t(local.tm_sec),
          uint8_t(now.tv_nsec / 10000000)};
}

TimeOfDay VirtualClock::timeOfDay() {
  return timeOfDayFromMs(now_);
}

}  // namespace pc
