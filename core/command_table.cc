// The routine each handler-table value names: value n is slot n's own routine.
#include "core/command_table.h"

namespace core {

void RunHandler(uint16_t handler) {
  if (handler < kSlotCount) kCommandTable[handler].routine();
}

}  // namespace core
