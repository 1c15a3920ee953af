// The host interface of the editing core: three entries that run in the entry frame,
// WriteAt for the host, and QualifyFileName from file_services.h.
#pragma once
#include <cstdint>

#include "core/control_block.h"
#include "core/file_services.h"  // QualifyFileName, which the host calls too
#include "core/work_area.h"

namespace core {

// Each entry copies the ControlBlock into the WorkArea, turns its text offsets into
// positions, runs, and copies the record back. hostContext is handed to the callbacks.
int16_t CoreInit(ControlBlock& control, void* hostContext = nullptr);
int16_t CoreReset(ControlBlock& control, void* hostContext = nullptr);
int16_t CoreEdit(ControlBlock& control, void* hostContext = nullptr);

// True while an entry's handler runs: the WorkArea then holds the live state, with
// positions where the host's record holds offsets.
bool InsideEntry();
struct EntryScope {
  EntryScope();
  ~EntryScope();
  EntryScope(const EntryScope&) = delete;
  EntryScope& operator=(const EntryScope&) = delete;
};

// The entry frame: the record copied into the WorkArea with its text offsets turned into
// positions, the handler run, and everything turned back and copied out again.
template <class Handler>
int16_t RunEntry(ControlBlock& host, void* hostContext, Handler&& handler) {
  auto* area = reinterpret_cast<WorkArea*>(host.WorkAreaSegment);
  SetWorkArea(area);
  area->Control = host;
  area->HostContext = hostContext;
  auto shift = [](ControlBlock& c, int by) {
    c.TextLength = uint16_t(c.TextLength + by);
    c.BlockBegin = uint16_t(c.BlockBegin + by);
    c.BlockEnd = uint16_t(c.BlockEnd + by);
    c.TextLimit = uint16_t(c.TextLimit + by);
  };
  shift(area->Control, area->Control.TextStart.offset);
  int16_t result;
  {
    EntryScope inside;
    result = handler();
  }
  shift(area->Control, -int(area->Control.TextStart.offset));
  host = area->Control;
  return result;
}

// Writes a NUL-terminated text at a 0-based screen position; FFh n switches to colour n.
void WriteAt(uint8_t column, uint8_t row, const char* text);

}  // namespace core
