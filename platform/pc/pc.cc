#include "platform/pc/pc.h"

#include <cassert>

namespace pc {
namespace {
Pc* current = nullptr;
}

Pc::Pc(Backend& backend_)
    : backend(backend_), video(screen, backend_), keyboard(backend_), dos(backend_.clock()) {
  assert(!current && "one PC per process");
  current = this;
  video.displayChanged(backend.startupRows(), backend.startupMode());
  video.setMode(backend.startupMode());
  // A print job ends when the program waits for the user again, so a spooler prints it.
  keyboard.onIdle([this] { dos.printer().endJob(); });
  try {
    backend.attach(*this);
  } catch (...) {
    current = nullptr;
    throw;
  }
}

Pc::~Pc() {
  backend.detach();
  current = nullptr;
}

Pc& machine() {
  assert(current && "no PC is running");
  return *current;
}

}  // namespace pc
