// The hint after a lone prefix key: the second keys that Ctrl-K, Ctrl-Q or Ctrl-O (or a
// patched installation's own prefix) takes and what they do, on the screen's bottom row,
// made from the live tables and the host's exit keys.
#pragma once
#include <cstdint>

namespace core {

// How long a prefix key waits for its second key before the hint shows.
constexpr uint16_t kHintDelayMs = 1000;

// Shows the hint; the row's cells are kept until RemovePrefixHint() puts them back.
void ShowPrefixHint(uint8_t prefix);
void RemovePrefixHint();

}  // namespace core
