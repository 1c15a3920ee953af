// The commands as the live tables bind them: for each slot the routine its handler
// names and its keys in the InstallArea's two key tables, then the host's exit keys;
// and keys written in the notation of the manual page (^K^B, F7, Ctrl-PgUp).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct Binding {
  std::string_view name, hint;  // of the routine, or the host's names of an exit key
  const uint8_t* primary;       // length-prefixed key sequences; null for none
  const uint8_t* secondary;
};
std::vector<Binding> LiveBindings();

bool IsNoKey(const uint8_t* entry);  // null, or the single byte FFh
// A key sequence as the manual writes it; PC keys named (Enter, Tab) when named is set,
// control keys as ^ and a letter otherwise.
std::string KeysText(const uint8_t* entry, bool named);

}  // namespace core
