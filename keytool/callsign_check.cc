// The refusal of options and control characters as callsigns.
#include "keytool/callsign_check.h"

#include <algorithm>

namespace keytool {

bool CanBeCallsign(std::string_view text) {
  if (text.starts_with('-')) return false;
  return std::none_of(text.begin(), text.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

}  // namespace keytool
