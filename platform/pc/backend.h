// What stands behind the PC: a terminal for users, a script for tests.
#pragma once
#include <cstdint>

namespace pc {

class Clock;
class Pc;

class Backend {
 public:
  virtual ~Backend() = default;

  // Called once the PC exists; the backend feeds its keyboard and shows its screen.
  virtual void attach(Pc& pc) = 0;
  virtual void detach() = 0;

  // The BIOS video mode the display starts in, and its rows.
  virtual uint8_t startupMode() const = 0;
  virtual int startupRows() const = 0;

  // Shows the screen, then blocks until the keyboard buffer holds at least one key, or
  // until the display changed its size (VideoBios::displayChanged).
  virtual void waitForKey() = 0;
  // The same for at most ms; false when no key came in that time.
  virtual bool waitForKey(uint32_t ms) = 0;
  // Moves keys already typed into the keyboard buffer without waiting; long work
  // calls it often, so it may also show the screen now and then.
  virtual void pollKeys() = 0;
  // Shows the screen, then waits.
  virtual void sleep(uint32_t ms) = 0;
  virtual void bell() = 0;

  virtual Clock& clock() = 0;
};

}  // namespace pc
