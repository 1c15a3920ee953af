// The InstallArea byte by byte: each slot's keys in both tables written as a user types
// them, the padding behind each table, the delimiter set with its terminator, the
// handler table and the zero bytes in front of the notice.
#include "core/install_area.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/pc/key_names.h"

namespace core {
namespace {

struct SlotKeys {
  std::string_view primary, secondary;  // empty: no key in that table
};

const SlotKeys kShipped[kSlotCount] = {
    {"<Enter>", "^M"},
    {"<Left>", "^S"},
    {"<Right>", "^D"},
    {"<C-Left>", "^A"},
    {"<C-Right>", "^F"},
    {"<Up>", "^E"},
    {"<Down>", "^X"},
    {"", "^W"},
    {"", "^Z"},
    {"<PgUp>", "^R"},
    {"<PgDn>", "^C"},
    {"<Home>", "^Q^S"},
    {"<End>", "^Q^D"},
    {"<C-Home>", "^Q^E"},
    {"<C-End>", "^Q^X"},
    {"<C-PgUp>", "^Q^R"},
    {"<C-PgDn>", "^Q^C"},
    {"", ""},
    {"", ""},
    {"<Alt-E>", ""},
    {"<Alt-X>", ""},
    {"", "^Q^B"},
    {"", "^Q^K"},
    {"", "^Q^P"},
    {"", "^Q0"},
    {"", "^Q1"},
    {"", "^Q2"},
    {"", "^Q3"},
    {"<Ins>", "^V"},
    {"", "^N"},
    {"", "^Y"},
    {"", "^Q^Y"},
    {"", "^T"},
    {"<Del>", "^G"},
    {"<BS>", "^?"},
    {"<F7>", "^K^B"},
    {"<F8>", "^K^K"},
    {"", "^K^T"},
    {"", "^K^H"},
    {"", "^K0"},
    {"", "^K1"},
    {"", "^K2"},
    {"", "^K3"},
    {"", "^K^C"},
    {"", "^K^V"},
    {"", "^K^Y"},
    {"", "^K^R"},
    {"", "^K^W"},
    {"", ""},
    {"", "^K^P"},
    {"", "^K^D"},
    {"", "^I"},
    {"", "^Q^I"},
    {"", "^O^T"},
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"", "^Q^L"},
    {"", "^Q^F"},
    {"", "^Q^A"},
    {"", "^L"},
    {"", "^P"},
};

// A key-table region: each entry as its length and the bytes NextKey delivers, then zeros.
std::vector<uint8_t> region(std::string_view SlotKeys::*table) {
  std::vector<uint8_t> bytes;
  for (const SlotKeys& slot : kShipped) {
    std::vector<uint8_t> keys;
    for (pc::KeyWord key : pc::parseKeys(slot.*table)) {
      keys.push_back(key.character);
      if (key.isExtended()) keys.push_back(key.scan);
    }
    if (keys.empty()) keys = {0xFF};
    bytes.push_back(uint8_t(keys.size()));
    bytes.insert(bytes.end(), keys.begin(), keys.end());
  }
  bytes.resize(kKeyRegionSize, 0);
  return bytes;
}

std::vector<uint8_t> areaBytes(std::size_t at, std::size_t size) {
  return {InstallArea.begin() + at, InstallArea.begin() + at + size};
}

TEST(InstallAreaLayout, KeyTablesHoldTheShippedKeysThenZeros) {
  EXPECT_EQ(areaBytes(kPrimaryTableOffset, kKeyRegionSize), region(&SlotKeys::primary));
  EXPECT_EQ(areaBytes(kSecondaryTableOffset, kKeyRegionSize), region(&SlotKeys::secondary));
}

TEST(InstallAreaLayout, DelimitersEndAtTheFirstAAndHandlersNameTheirSlots) {
  using namespace std::string_view_literals;
  std::string_view delimiters = "<>,[].*+-/$:=(){}^#\\';\t \0AAAAAAA"sv;
  EXPECT_EQ(areaBytes(kDelimiterOffset, 32),
            std::vector<uint8_t>(delimiters.begin(), delimiters.end()));
  for (int slot = 0; slot < kSlotCount; ++slot) {
    bool unbound = slot == 17 || slot == 18 || slot == 48 || (slot >= 54 && slot <= 57);
    EXPECT_EQ(handlerOf(slot), unbound ? kNoOpHandler : slot) << slot;
  }
  EXPECT_EQ(areaBytes(kHandlerTableOffset + 126, 13), std::vector<uint8_t>(13, 0));
  EXPECT_EQ(kHandlerTableOffset + 126 + 13, kNoticeOffset);
  EXPECT_EQ(kNoticeOffset + 47, kInstallAreaSize);
}

}  // namespace
}  // namespace core
