// The PC a program runs on: screen memory, BIOS video and keyboard, heap and DOS,
// all in front of one backend. One per process.
#pragma once
#include "platform/pc/backend.h"
#include "platform/pc/clock.h"
#include "platform/pc/dos.h"
#include "platform/pc/heap.h"
#include "platform/pc/keyboard_bios.h"
#include "platform/pc/screen_memory.h"
#include "platform/pc/video_bios.h"

namespace pc {

class Pc {
 public:
  explicit Pc(Backend& backend);
  ~Pc();
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  Backend& backend;
  ScreenMemory screen;
  VideoBios video;
  KeyboardBios keyboard;
  Heap heap;
  Dos dos;

  Clock& clock() { return backend.clock(); }
  // Shows the screen and waits, as a program's pause does.
  void sleep(uint32_t ms) { backend.sleep(ms); }
};

// The PC of this process; only valid while one exists.
Pc& machine();

}  // namespace pc
