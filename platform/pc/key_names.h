// Keys written as text, for tests, tools and the command table: "abc^K^D", "<Up><F7>",
// "<C-PgDn>", "<Alt-X>". ^ with @, a letter (either case) or [\]^_ is that control code,
// ^? is 7Fh; <Name> is a key from the name table; every other character stands for itself
// (UTF-8 is taken back to code page 437). < and ^ themselves are <lt> and <caret>;
// <scan-HH> is any other extended key. <Paste> is the key word that announces a paste.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/key_word.h"

namespace pc {

struct NamedKey {
  std::string_view name;
  KeyWord key;
};

namespace detail {
constexpr KeyWord ext(uint8_t scan) {
  return KeyWord::extended(scan);
}
}  // namespace detail

// The first name given for a key is the one keyName() writes.
inline constexpr std::array kKeyNames = {
    NamedKey{"Enter", {0x0D, 0}},
    NamedKey{"Tab", {0x09, 0}},
    NamedKey{"BS", {0x08, 0}},
    NamedKey{"Esc", {0x1B, 0}},
    NamedKey{"lt", {'<', 0}},
    NamedKey{"caret", {'^', 0}},
    NamedKey{"Break", {0x00, 0x00}},
    NamedKey{"Up", detail::ext(0x48)},
    NamedKey{"Down", detail::ext(0x50)},
    NamedKey{"Left", detail::ext(0x4B)},
    NamedKey{"Right", detail::ext(0x4D)},
    NamedKey{"Home", detail::ext(0x47)},
    NamedKey{"End", detail::ext(0x4F)},
    NamedKey{"PgUp", detail::ext(0x49)},
    NamedKey{"PgDn", detail::ext(0x51)},
    NamedKey{"Ins", detail::ext(0x52)},
    NamedKey{"Del", detail::ext(0x53)},
    NamedKey{"S-Tab", detail::ext(0x0F)},
    NamedKey{"C-@", detail::ext(0x03)},
    NamedKey{"C-Left", detail::ext(0x73)},
    NamedKey{"C-Right", detail::ext(0x74)},
    NamedKey{"C-Home", detail::ext(0x77)},
    NamedKey{"C-End", detail::ext(0x75)},
    NamedKey{"C-PgUp", detail::ext(0x84)},
    NamedKey{"C-PgDn", detail::ext(0x76)},
    NamedKey{"C-Up", detail::ext(0x8D)},
    NamedKey{"C-Down", detail::ext(0x91)},
    NamedKey{"C-Ins", detail::ext(0x92)},
    NamedKey{"C-Del", detail::ext(0x93)},
    NamedKey{"F1", detail::ext(0x3B)},
    NamedKey{"F2", detail::ext(0x3C)},
    NamedKey{"F3", detail::ext(0x3D)},
    NamedKey{"F4", detail::ext(0x3E)},
    NamedKey{"F5", detail::ext(0x3F)},
    NamedKey{"F6", detail::ext(0x40)},
    NamedKey{"F7", detail::ext(0x41)},
    NamedKey{"F8", detail::ext(0x42)},
    NamedKey{"F9", detail::ext(0x43)},
    NamedKey{"F10", detail::ext(0x44)},
    NamedKey{"F11", detail::ext(0x85)},
    NamedKey{"F12", detail::ext(0x86)},
    NamedKey{"S-F1", detail::ext(0x54)},
    NamedKey{"S-F2", detail::ext(0x55)},
    NamedKey{"S-F3", detail::ext(0x56)},
    NamedKey{"S-F4", detail::ext(0x57)},
    NamedKey{"S-F5", detail::ext(0x58)},
    NamedKey{"S-F6", detail::ext(0x59)},
    NamedKey{"S-F7", detail::ext(0x5A)},
    NamedKey{"S-F8", detail::ext(0x5B)},
    NamedKey{"S-F9", detail::ext(0x5C)},
    NamedKey{"S-F10", detail::ext(0x5D)},
    NamedKey{"S-F11", detail::ext(0x87)},
    NamedKey{"S-F12", detail::ext(0x88)},
    NamedKey{"C-F1", detail::ext(0x5E)},
    NamedKey{"C-F2", detail::ext(0x5F)},
    NamedKey{"C-F3", detail::ext(0x60)},
    NamedKey{"C-F4", detail::ext(0x61)},
    NamedKey{"C-F5", detail::ext(0x62)},
    NamedKey{"C-F6", detail::ext(0x63)},
    NamedKey{"C-F7", detail::ext(0x64)},
    NamedKey{"C-F8", detail::ext(0x65)},
    NamedKey{"C-F9", detail::ext(0x66)},
    NamedKey{"C-F10", detail::ext(0x67)},
    NamedKey{"C-F11", detail::ext(0x89)},
    NamedKey{"C-F12", detail::ext(0x8A)},
    NamedKey{"A-F1", detail::ext(0x68)},
    NamedKey{"A-F2", detail::ext(0x69)},
    NamedKey{"A-F3", detail::ext(0x6A)},
    NamedKey{"A-F4", detail::ext(0x6B)},
    NamedKey{"A-F5", detail::ext(0x6C)},
    NamedKey{"A-F6", detail::ext(0x6D)},
    NamedKey{"A-F7", detail::ext(0x6E)},
    NamedKey{"A-F8", detail::ext(0x6F)},
    NamedKey{"A-F9", detail::ext(0x70)},
    NamedKey{"A-F10", detail::ext(0x71)},
    NamedKey{"A-F11", detail::ext(0x8B)},
    NamedKey{"A-F12", detail::ext(0x8C)},
    NamedKey{"Alt-BS", detail::ext(0x0E)},
    NamedKey{"Alt-Q", detail::ext(0x10)},
    NamedKey{"Alt-W", detail::ext(0x11)},
    NamedKey{"Alt-E", detail::ext(0x12)},
    NamedKey{"Alt-R", detail::ext(0x13)},
    NamedKey{"Alt-T", detail::ext(0x14)},
    NamedKey{"Alt-Y", detail::ext(0x15)},
    NamedKey{"Alt-U", detail::ext(0x16)},
    NamedKey{"Alt-I", detail::ext(0x17)},
    NamedKey{"Alt-O", detail::ext(0x18)},
    NamedKey{"Alt-P", detail::ext(0x19)},
    NamedKey{"Alt-A", detail::ext(0x1E)},
    NamedKey{"Alt-S", detail::ext(0x1F)},
    NamedKey{"Alt-D", detail::ext(0x20)},
    NamedKey{"Alt-F", detail::ext(0x21)},
    NamedKey{"Alt-G", detail::ext(0x22)},
    NamedKey{"Alt-H", detail::ext(0x23)},
    NamedKey{"Alt-J", detail::ext(0x24)},
    NamedKey{"Alt-K", detail::ext(0x25)},
    NamedKey{"Alt-L", detail::ext(0x26)},
    NamedKey{"Alt-Z", detail::ext(0x2C)},
    NamedKey{"Alt-X", detail::ext(0x2D)},
    NamedKey{"Alt-C", detail::ext(0x2E)},
    NamedKey{"Alt-V", detail::ext(0x2F)},
    NamedKey{"Alt-B", detail::ext(0x30)},
    NamedKey{"Alt-N", detail::ext(0x31)},
    NamedKey{"Alt-M", detail::ext(0x32)},
    NamedKey{"Alt-1", detail::ext(0x78)},
    NamedKey{"Alt-2", detail::ext(0x79)},
    NamedKey{"Alt-3", detail::ext(0x7A)},
    NamedKey{"Alt-4", detail::ext(0x7B)},
    NamedKey{"Alt-5", detail::ext(0x7C)},
    NamedKey{"Alt-6", detail::ext(0x7D)},
    NamedKey{"Alt-7", detail::ext(0x7E)},
    NamedKey{"Alt-8", detail::ext(0x7F)},
    NamedKey{"Alt-9", detail::ext(0x80)},
    NamedKey{"Alt-0", detail::ext(0x81)},
    NamedKey{"Alt--", detail::ext(0x82)},
    NamedKey{"Alt-=", detail::ext(0x83)},
    NamedKey{"Paste", detail::ext(scan::kPaste)},
};

// "Up", "C-PgDn", "Alt-X", "scan-48"
constexpr std::optional<KeyWord> namedKey(std::string_view name) {
  for (const auto& n : kKeyNames)
    if (n.name == name) return n.key;
  if (name.size() == 7 && name.starts_with("scan-")) {  // any other extended key
    unsigned value = 0;
    for (char c : name.substr(5)) {
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) return std::nullopt;
      value = value * 16 + unsigned(digit);
    }
    return KeyWord::extended(uint8_t(value));
  }
  return std::nullopt;
}

// The key written as ^X or <Name> at text[i], moving i past it; any other character is
// left where it is, for the caller to take as itself.
constexpr std::optional<KeyWord> notedKey(std::string_view text, std::size_t& i) {
  if (text[i] == '^' && i + 1 < text.size()) {
    char c = text[i + 1];
    if (c >= 'a' && c <= 'z') c = char(c - 0x20);
    if (c == '?' || (c >= '@' && c <= '_')) {
      i += 2;
      return KeyWord::ascii(c == '?' ? 0x7F : uint8_t(c - 0x40));
    }
  }
  if (text[i] == '<') {
    auto close = text.find('>', i + 1);
    if (close != std::string_view::npos) {
      if (auto key = namedKey(text.substr(i + 1, close - i - 1))) {
        i = close + 1;
        return key;
      }
    }
  }
  return std::nullopt;
}

std::vector<KeyWord> parseKeys(std::string_view text);
// The notation for one key; parseKeys(keyName(k)) gives k back.
std::string keyName(KeyWord key);

}  // namespace pc
