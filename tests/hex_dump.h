// Bytes as hex digits, a row for each line, so a failing comparison of file contents
// shows where the bytes differ.
#pragma once
#include <string>
#include <string_view>

namespace pc {

inline std::string hexDump(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
    out += b == '\n' ? '\n' : ' ';
  }
  return out;
}

}  // namespace pc
