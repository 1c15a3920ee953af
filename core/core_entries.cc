/*
 * Runs the host's init, reset and edit calls, each as a handler inside RunEntry. Init comes first,
 * as it fills in the settings and text bounds the others work with. WriteAt has no frame of its
 * own and draws with the geometry and palette of the WorkArea last made current.
 */
#include "core/core_entries.h"

#include "core/command_loop.h"
#include "core/console_services.h"
#include "core/file_services.h"
#include "core/install_area.h"
#include "core/undo_history.h"
#include "core/work_area.h"
#include "platform/pc/pc.h"

namespace core {
namespace {

// A count, so a nested entry that ends leaves InsideEntry true.
int entryDepth = 0;

int16_t initHandler() {
  WorkArea& w = wa();
  w.Control.Settings->InstallAreaPtr = InstallArea.data();
  w.Settings = *w.Control.Settings;
  w.Display = *w.Settings.Display;
  w.Control.TextStart = {kTextOffset, w.bytes()};
  // A position here: RunEntry takes TextStart's 05F5h off on the way out, so 7FFFh becomes 7A0Ah.
  w.Control.TextLimit = uint16_t(w.Control.WorkAreaSize - 1);
  ConsoleSetUp();
  InitEditorState();
  ResetHistory();
  return 0;
}

int16_t resetHandler() {
  ResetPositions();
  ResetHistory();
  return 0;
}

}  // namespace

WorkArea* currentWorkArea = nullptr;

void SetWorkArea(WorkArea* area) {
  currentWorkArea = area;
}

bool InsideEntry() {
  return entryDepth > 0;
}
EntryScope::EntryScope() {
  ++entryDepth;
}
EntryScope::~EntryScope() {
  --entryDepth;
}

int16_t CoreInit(ControlBlock& control, void* hostContext) {
  return RunEntry(control, hostContext, initHandler);
}
int16_t CoreReset(ControlBlock& control, void* hostContext) {
  return RunEntry(control, hostContext, resetHandler);
}
int16_t CoreEdit(ControlBlock& control, void* hostContext) {
  return RunEntry(control, hostContext, CommandLoop);
}

void WriteAt(uint8_t column, uint8_t row, const char* text) {
  WorkArea& w = wa();
  auto& machine = pc::machine();
  uint16_t offset = uint16_t(row * w.BytesPerRow + 2 * column);
  uint8_t attribute = w.ActivePalette[0];
  for (auto* p = reinterpret_cast<const uint8_t*>(text); *p; ++p) {
    if (*p == 0xFF) {
      if (!*++p) break;
      // Colours count from 1: FFh 03h picks ActivePalette[2].
      attribute = w.ActivePalette[(*p - 1) & 3];
      continue;
    }
    if (w.RetraceWait) {
      // A retrace already running may be nearly over, so it passes first and the store waits for
      // the next.
      while (machine.video.readStatusPort() & 1) {
      }
      while (!(machine.video.readStatusPort() & 1)) {
      }
    }
    machine.screen.at(w.VideoSegment, offset) = *p;
    machine.screen.at(w.VideoSegment, uint16_t(offset + 1)) = attribute;
    offset += 2;
  }
}

}  // namespace core
