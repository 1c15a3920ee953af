// The InstallArea, built from the command table's rows at compile time.
#include "core/install_area.h"

#include <string_view>

#include "core/command_table.h"
#include "platform/pc/key_names.h"

namespace core {
namespace {

// One key-table entry: a length byte, then the bytes NextKey delivers for the keys.
struct KeyBytes {
  uint8_t length = 0;
  uint8_t bytes[3] = {};
};

// The entry for keys in key notation; no key ("") is the single byte FFh.
constexpr KeyBytes entryFor(std::string_view keys) {
  if (keys.empty()) return {1, {0xFF}};
  KeyBytes entry;
  auto add = [&](uint8_t byte) {
    if (entry.length == 3) throw "a key sequence holds 3 bytes at most";
    entry.bytes[entry.length++] = byte;
  };
  for (std::size_t i = 0; i < keys.size();) {
    if (auto key = pc::notedKey(keys, i)) {
      add(key->character);
      if (key->isExtended()) add(key->scan);
    } else if (uint8_t(keys[i]) < 0x80) {
      add(uint8_t(keys[i++]));
    } else {
      throw "a shipped key is ASCII, a ^ key or a <Name> key";
    }
  }
  return entry;
}

// The texts live only inside the builder, so the signature is found once in the executable.
consteval std::array<uint8_t, kInstallAreaSize> build() {
  std::array<uint8_t, kInstallAreaSize> area{};
  auto put = [&](std::size_t at, std::string_view text) {
    for (char c : text)
      area[at++] = uint8_t(c);
    return at;
  };
  put(0, "BINARY EDITOR INSTALLATION AREA");
  area[31] = uint8_t(kKeyRegionSize & 0xFF);
  area[32] = uint8_t(kKeyRegionSize >> 8);
  auto writeTable = [&](std::size_t at, std::string_view CommandRow::*keys) {
    const std::size_t end = at + kKeyRegionSize - 1;  // room for the closing 0
    for (const CommandRow& row : kCommandTable) {
      const KeyBytes entry = entryFor(row.*keys);
      if (at + 1 + entry.length > end) throw "the key table outgrows its region";
      area[at++] = entry.length;
      for (int i = 0; i < entry.length; ++i)
        area[at++] = entry.bytes[i];
    }
    area[at] = 0;  // the rest of the region stays zero
  };
  writeTable(kPrimaryTableOffset, &CommandRow::primary);
  writeTable(kSecondaryTableOffset, &CommandRow::secondary);
  std::size_t at = put(kDelimiterOffset, "<>,[].*+-/$:=(){}^#\\';");
  area[at++] = 0x09;
  area[at++] = 0x20;
  area[at++] = 0x00;
  for (int i = 0; i < 7; ++i)
    area[at++] = 'A';
  for (int slot = 0; slot < kSlotCount; ++slot) {
    uint16_t handler = IsNoOpSlot(slot) ? kNoOpHandler : uint16_t(slot);
    area[kHandlerTableOffset + 2 * slot] = uint8_t(handler & 0xFF);
    area[kHandlerTableOffset + 2 * slot + 1] = uint8_t(handler >> 8);
  }
  put(kNoticeOffset, "KSEDIT key tables, delimiters and handlers 9.9f");
  return area;
}

// Checked on the builder's result directly: a named constant copy would carry the
// signature into the debug information a second time.
static_assert(build()[30] == 'A' && build()[kNoticeOffset + 46] == 'f');
static_assert(build()[kDelimiterOffset + 23] == 0x20 && build()[kWhitespaceOffset] == 0x20);
static_assert(build()[358] == 'A' && build()[364] == 'A');

}  // namespace

std::array<uint8_t, kInstallAreaSize> InstallArea = build();

}  // namespace core
