#include "core/key_bindings.h"

#include "core/command_table.h"
#include "core/install_area.h"
#include "core/work_area.h"
#include "platform/pc/key_names.h"

namespace core {
namespace {

// The entry at index in a table of length-prefixed entries; null past its end.
const uint8_t* entryAt(const uint8_t* table, int index) {
  for (; table && *table; table += 1 + *table, --index)
    if (index == 0) return table;
  return nullptr;
}

// One key in the notation of the manual page: ^K, F7, Ctrl-PgUp, Alt-Backspace. PC keys
// are named (Enter, Tab); a control key of the secondary table is ^ and its letter.
std::string keyText(pc::KeyWord key, bool named) {
  if (!named && !key.isExtended() && key.character < 0x20) return {'^', char(key.character + 0x40)};
  std::string name = pc::keyName(key);
  if (name.size() > 2 && name.front() == '<') name = name.substr(1, name.size() - 2);
  static constexpr std::pair<std::string_view, std::string_view> kLonger[] = {
      {"C-", "Ctrl-"}, {"A-", "Alt-"}, {"S-", "Shift-"}};
  for (auto [from, to] : kLonger)
    if (name.starts_with(from)) name = std::string(to) + name.substr(from.size());
  if (name.ends_with("BS")) name = name.substr(0, name.size() - 2) + "Backspace";
  if (name == "lt") name = "<";
  if (name == "caret") name = "^";
  return name;
}

}  // namespace

bool IsNoKey(const uint8_t* entry) {
  return !entry || (entry[0] == 1 && entry[1] == 0xFF);
}

std::vector<Binding> LiveBindings() {
  const ControlBlock& control = wa().Control;
  std::vector<Binding> bindings;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    uint16_t handler = handlerOf(slot);
    if (handler >= kSlotCount || IsNoOpSlot(handler)) continue;
    const CommandRow& row = kCommandTable[handler];
    bindings.push_back(
        {row.name, row.hint, entryAt(primaryKeyTable(), slot), entryAt(secondaryKeyTable(), slot)});
  }
  for (int i = 0; const uint8_t* entry = entryAt(control.ExitKeys, i); ++i) {
    const ExitKeyName* named = control.ExitKeyNames ? &control.ExitKeyNames[i] : nullptr;
    bindings.push_back(
        {named ? named->name : "Leave", named ? named->hint : "leave", nullptr, entry});
  }
  return bindings;
}

std::string KeysText(const uint8_t* entry, bool named) {
  if (IsNoKey(entry)) return "";
  std::string text;
  const uint8_t* keys = entry + 1;
  for (int i = 0; i < entry[0]; ++i) {
    bool extended = keys[i] == 0x00 && i + 1 < entry[0];
    text +=
        keyText(extended ? pc::KeyWord::extended(keys[++i]) : pc::KeyWord::ascii(keys[i]), named);
  }
  return text;
}

}  // namespace core
