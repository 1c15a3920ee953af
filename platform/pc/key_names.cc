/*
 * Turns key text into key words and a key word back into readable text. parseKeys() tries key
 * notation at each position, then a UTF-8 character that code page 437 holds; the loop relies on
 * both helpers to advance the index.
 */
#include "platform/pc/key_names.h"

#include <array>
#include <stdexcept>

#include "platform/pc/cp437.h"

namespace pc {
std::vector<KeyWord> parseKeys(std::string_view text) {
  std::vector<KeyWord> keys;
  for (std::size_t i = 0; i < text.size();) {
    if (auto key = notedKey(text, i)) {
      keys.push_back(*key);
      continue;
    }
    auto c = nextUtf8(text, i);
    auto byte = c ? unicodeToCp437(*c) : std::nullopt;
    if (!byte)
      throw std::invalid_argument(
          "key text holds a character code page 437 lacks, or broken UTF-8");
    keys.push_back(KeyWord::ascii(*byte));
  }
  return keys;
}

std::string keyName(KeyWord key) {
  // The table comes first, so a named key is shown by its name even when its character is a
  // control code.
  for (const auto& n : kKeyNames)
    if (n.key == key) return "<" + std::string(n.name) + ">";
  if (key.character == 0) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("<scan-") + kHex[key.scan >> 4] + kHex[key.scan & 15] + ">";
  }
  // Adding 0x40 gives the caret letter: 0x01 becomes ^A.
  if (key.character < 0x20) return std::string{'^', char(key.character + 0x40)};
  if (key.character == 0x7F) return "^?";
  std::string out;
  appendUtf8(out, cp437ToUnicode(key.character));
  return out;
}

}  // namespace pc
