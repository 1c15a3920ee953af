#include "platform/pc/key_names.h"

#include <array>
#include <stdexcept>

#include "platform/pc/cp437.h"

namespace pc {
namespace {

// Decodes one UTF-8 character at text[i], moving i past it.
char32_t nextUtf8(std::string_view text, std::size_t& i) {
  unsigned char lead = text[i++];
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  char32_t c = lead & (0x3F >> extra);
  for (int k = 0; k < extra && i < text.size(); ++k)
    c = (c << 6) | (text[i++] & 0x3F);
  return c;
}

}  // namespace

std::vector<KeyWord> parseKeys(std::string_view text) {
  std::vector<KeyWord> keys;
  for (std::size_t i = 0; i < text.size();) {
    if (auto key = notedKey(text, i)) {
      keys.push_back(*key);
      continue;
    }
    char32_t c = nextUtf8(text, i);
    auto byte = unicodeToCp437(c);
    if (!byte) throw std::invalid_argument("key text holds a character code page 437 lacks");
    keys.push_back(KeyWord::ascii(*byte));
  }
  return keys;
}

std::string keyName(KeyWord key) {
  for (const auto& n : kKeyNames)
    if (n.key == key) return "<" + std::string(n.name) + ">";
  if (key.character == 0) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("<scan-") + kHex[key.scan >> 4] + kHex[key.scan & 15] + ">";
  }
  if (key.character < 0x20) return std::string{'^', char(key.character + 0x40)};
  if (key.character == 0x7F) return "^?";
  std::string out;
  appendUtf8(out, cp437ToUnicode(key.character));
  return out;
}

}  // namespace pc
