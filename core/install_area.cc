// The shipped command table and the InstallArea built from it at compile time.
#include "core/install_area.h"

#include <string_view>

#include "core/command_table.h"

namespace core {
namespace {

constexpr KeyBytes none{1, {0xFF}};
constexpr KeyBytes key(uint8_t a) {
  return {1, {a}};
}
constexpr KeyBytes key(uint8_t a, uint8_t b) {
  return {2, {a, b}};
}
constexpr KeyBytes ext(uint8_t scan) {
  return {2, {0x00, scan}};
}

constexpr uint16_t own = 0xFFFF;  // the slot's own routine
constexpr uint16_t noop = kNoOpHandler;

}  // namespace

// Ctrl-letters are their control codes: ^K ^D is 0Bh 04h.
constexpr CommandEntry kShippedCommands[kSlotCount] = {
    {"NewLine", key(0x0D), key(0x0D), own},
    {"CharLeft", ext(0x4B), key(0x13), own},
    {"CharRight", ext(0x4D), key(0x04), own},
    {"WordLeft", ext(0x73), key(0x01), own},
    {"WordRight", ext(0x74), key(0x06), own},
    {"LineUp", ext(0x48), key(0x05), own},
    {"LineDown", ext(0x50), key(0x18), own},
    {"ScrollUp", none, key(0x17), own},
    {"ScrollDown", none, key(0x1A), own},
    {"PageUp", ext(0x49), key(0x12), own},
    {"PageDown", ext(0x51), key(0x03), own},
    {"LineStart", ext(0x47), key(0x11, 0x13), own},
    {"LineEnd", ext(0x4F), key(0x11, 0x04), own},
    {"ScreenTop", ext(0x77), key(0x11, 0x05), own},
    {"ScreenBottom", ext(0x75), key(0x11, 0x18), own},
    {"FileStart", ext(0x84), key(0x11, 0x12), own},
    {"FileEnd", ext(0x76), key(0x11, 0x03), own},
    {"NoOp", none, none, noop},
    {"NoOp", none, none, noop},
    {"PreviousError", ext(0x12), none, own},
    {"NextError", ext(0x2D), none, own},
    {"GotoBlockBegin", none, key(0x11, 0x02), own},
    {"GotoBlockEnd", none, key(0x11, 0x0B), own},
    {"GotoPreviousPosition", none, key(0x11, 0x10), own},
    {"GotoMarker0", none, key(0x11, '0'), own},
    {"GotoMarker1", none, key(0x11, '1'), own},
    {"GotoMarker2", none, key(0x11, '2'), own},
    {"GotoMarker3", none, key(0x11, '3'), own},
    {"ToggleInsert", ext(0x52), key(0x16), own},
    {"InsertLine", none, key(0x0E), own},
    {"DeleteLine", none, key(0x19), own},
    {"DeleteToLineEnd", none, key(0x11, 0x19), own},
    {"DeleteWord", none, key(0x14), own},
    {"DeleteChar", ext(0x53), key(0x07), own},
    {"DeleteCharLeft", key(0x08), key(0x7F), own},
    {"MarkBlockBegin", ext(0x41), key(0x0B, 0x02), own},
    {"MarkBlockEnd", ext(0x42), key(0x0B, 0x0B), own},
    {"MarkWord", none, key(0x0B, 0x14), own},
    {"HideBlock", none, key(0x0B, 0x08), own},
    {"SetMarker0", none, key(0x0B, '0'), own},
    {"SetMarker1", none, key(0x0B, '1'), own},
    {"SetMarker2", none, key(0x0B, '2'), own},
    {"SetMarker3", none, key(0x0B, '3'), own},
    {"CopyBlock", none, key(0x0B, 0x03), own},
    {"MoveBlock", none, key(0x0B, 0x16), own},
    {"DeleteBlock", none, key(0x0B, 0x19), own},
    {"ReadBlock", none, key(0x0B, 0x12), own},
    {"WriteBlock", none, key(0x0B, 0x17), own},
    {"NoOp", none, none, noop},
    {"PrintBlock", none, key(0x0B, 0x10), own},
    {"Done", none, key(0x0B, 0x04), own},
    {"Tab", none, key(0x09), own},
    {"ToggleAutoIndent", none, key(0x11, 0x09), own},
    {"ToggleTabMode", none, key(0x0F, 0x14), own},
    {"NoOp", none, none, noop},
    {"NoOp", none, none, noop},
    {"NoOp", none, none, noop},
    {"NoOp", none, none, noop},
    {"RestoreLine", none, key(0x11, 0x0C), own},
    {"Find", none, key(0x11, 0x06), own},
    {"FindReplace", none, key(0x11, 0x01), own},
    {"FindNext", none, key(0x0C), own},
    {"LiteralChar", none, key(0x10), own},
};
const CommandEntry (&kCommandTable)[kSlotCount] = kShippedCommands;

namespace {

// The texts live only inside the builder, so the signature is found once in the executable.
constexpr std::array<uint8_t, kInstallAreaSize> build() {
  std::array<uint8_t, kInstallAreaSize> area{};
  auto put = [&](std::size_t at, std::string_view text) {
    for (char c : text)
      area[at++] = uint8_t(c);
    return at;
  };
  put(0, "BINARY EDITOR INSTALLATION AREA");
  area[31] = uint8_t(kKeyRegionSize & 0xFF);
  area[32] = uint8_t(kKeyRegionSize >> 8);
  auto writeTable = [&](std::size_t at, KeyBytes CommandEntry::*keys) {
    for (const CommandEntry& entry : kShippedCommands) {
      const KeyBytes& k = entry.*keys;
      area[at++] = k.length;
      for (int i = 0; i < k.length; ++i)
        area[at++] = k.bytes[i];
    }
    area[at] = 0;  // the rest of the region stays zero
  };
  writeTable(kPrimaryTableOffset, &CommandEntry::primary);
  writeTable(kSecondaryTableOffset, &CommandEntry::secondary);
  std::size_t at = put(kDelimiterOffset, "<>,[].*+-/$:=(){}^#\\';");
  area[at++] = 0x09;
  area[at++] = 0x20;
  area[at++] = 0x00;
  for (int i = 0; i < 7; ++i)
    area[at++] = 'A';
  for (int slot = 0; slot < kSlotCount; ++slot) {
    uint16_t handler =
        kShippedCommands[slot].handler == own ? uint16_t(slot) : kShippedCommands[slot].handler;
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
