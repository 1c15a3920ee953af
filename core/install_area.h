// The InstallArea: 851 bytes in the executable's data, found by their signature and
// patched by an installation program: both key tables, the word delimiters and the
// handler table, all built from the command table's rows. The core reads it where it lies
// and never writes it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace core {

constexpr std::size_t kInstallAreaSize = 851;
constexpr std::size_t kKeyRegionSize = 300;
constexpr std::size_t kPrimaryTableOffset = 33;
constexpr std::size_t kDelimiterOffset = 333;
constexpr std::size_t kWhitespaceOffset = 356;  // the blank and the 00h that end the delimiters
constexpr std::size_t kSecondaryTableOffset = 365;
constexpr std::size_t kHandlerTableOffset = 665;
constexpr std::size_t kNoticeOffset = 804;

// Mutable, so the compiler cannot fold what it holds: a patched executable behaves as patched.
extern std::array<uint8_t, kInstallAreaSize> InstallArea;

inline const uint8_t* primaryKeyTable() {
  return InstallArea.data() + kPrimaryTableOffset;
}
inline const uint8_t* secondaryKeyTable() {
  return InstallArea.data() + kSecondaryTableOffset;
}
inline const uint8_t* delimiterSet() {
  return InstallArea.data() + kDelimiterOffset;
}
inline const uint8_t* whitespaceSet() {
  return InstallArea.data() + kWhitespaceOffset;
}
inline uint16_t handlerOf(int slot) {
  const uint8_t* entry = InstallArea.data() + kHandlerTableOffset + 2 * slot;
  return uint16_t(entry[0] | entry[1] << 8);
}

}  // namespace core
