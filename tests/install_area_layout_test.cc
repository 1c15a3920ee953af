// The InstallArea byte by byte: its regions at their fixed offsets, the two key tables
// as the command table's rows give them, the delimiter set with its terminator, the
// handler table and the zero bytes in front of the notice.
#include "core/install_area.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "core/command_table.h"
#include "platform/pc/key_names.h"

namespace core {
namespace {

using Bytes = std::vector<uint8_t>;

// A key table as the rows give it: each entry as its length and the bytes NextKey
// delivers (FFh for no key), then the closing 0.
Bytes keyTable(std::string_view CommandRow::*keys) {
  Bytes bytes;
  for (const CommandRow& row : kCommandTable) {
    Bytes entry;
    for (pc::KeyWord key : pc::parseKeys(row.*keys)) {
      entry.push_back(key.character);
      if (key.isExtended()) entry.push_back(key.scan);
    }
    if (entry.empty()) entry = {0xFF};
    bytes.push_back(uint8_t(entry.size()));
    bytes.insert(bytes.end(), entry.begin(), entry.end());
  }
  bytes.push_back(0);
  return bytes;
}

Bytes padded(Bytes bytes, std::size_t size) {
  bytes.resize(size, 0);
  return bytes;
}

Bytes text(std::string_view s) {
  return {s.begin(), s.end()};
}

// Value n runs slot n's own routine; the unbound slots name the do-nothing routine.
Bytes handlerTable() {
  Bytes bytes;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    uint16_t handler = kCommandTable[slot].routine == NoOp ? kNoOpHandler : uint16_t(slot);
    bytes.push_back(uint8_t(handler & 0xFF));
    bytes.push_back(uint8_t(handler >> 8));
  }
  return bytes;
}

TEST(InstallAreaLayout, EveryRegionHoldsWhatTheRowsGiveAtItsFixedOffset) {
  using namespace std::string_view_literals;
  struct Region {
    const char* what;
    std::size_t at, size;
    Bytes bytes;  // empty: any content (the notice)
  };
  const Region regions[] = {
      {"signature", 0, 31, text("BINARY EDITOR INSTALLATION AREA")},
      {"region size", 31, 2, {0x2C, 0x01}},
      {"primary keys", kPrimaryTableOffset, kKeyRegionSize,
       padded(keyTable(&CommandRow::primary), kKeyRegionSize)},
      {"delimiters", kDelimiterOffset, 32, text("<>,[].*+-/$:=(){}^#\\';\t \0AAAAAAA"sv)},
      {"secondary keys", kSecondaryTableOffset, kKeyRegionSize,
       padded(keyTable(&CommandRow::secondary), kKeyRegionSize)},
      {"handlers", kHandlerTableOffset, 126, handlerTable()},
      {"zeros", 791, 13, Bytes(13, 0)},
      {"notice", kNoticeOffset, 47, {}},
  };
  std::size_t end = 0;
  for (const Region& r : regions) {
    EXPECT_EQ(r.at, end) << r.what << " follows the region before it";
    end = r.at + r.size;
    if (!r.bytes.empty()) {
      EXPECT_EQ(Bytes(InstallArea.begin() + r.at, InstallArea.begin() + end), r.bytes) << r.what;
    }
  }
  EXPECT_EQ(end, kInstallAreaSize);
  EXPECT_EQ(whitespaceSet(), delimiterSet() + 23) << "the blank, the 00h and the first A";
  EXPECT_EQ(primaryKeyTable(), InstallArea.data() + 33);
  EXPECT_EQ(secondaryKeyTable(), InstallArea.data() + 365);
}

// The shipped tables: their bytes of entries, each table closed by its 0. They grow as
// unbound slots get keys; the build fails when one outgrows its 300-byte region.
TEST(InstallAreaLayout, TheShippedKeyTablesHaveTheirLengths) {
  EXPECT_EQ(keyTable(&CommandRow::primary).size(), 148u + 1);
  EXPECT_EQ(keyTable(&CommandRow::secondary).size(), 160u + 1);
}

}  // namespace
}  // namespace core
