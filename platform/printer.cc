#include "platform/printer.h"

// Placeholder until the printer lands.
namespace pc {
Printer::Printer() {}
void Printer::write(const void*, std::size_t) {}
void Printer::endJob() {}
}  // namespace pc
