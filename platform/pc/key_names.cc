#include "platform/pc/key_names.h"

#include <array>
#include <stdexcept>

#include "platform/pc/cp437.h"

namespace pc {
namespace {

struct Named {
  std::string_view name;
  KeyWord key;
};

constexpr KeyWord ext(uint8_t scan) {
  return KeyWord::extended(scan);
}

// The first name given for a key is the one keyName() writes.
constexpr std::array kNames = {
    Named{"Enter", {0x0D, 0}},    Named{"Tab", {0x09, 0}},    Named{"BS", {0x08, 0}},
    Named{"Esc", {0x1B, 0}},      Named{"lt", {'<', 0}},      Named{"caret", {'^', 0}},
    Named{"Break", {0x00, 0x00}}, Named{"Up", ext(0x48)},     Named{"Down", ext(0x50)},
    Named{"Left", ext(0x4B)},     Named{"Right", ext(0x4D)},  Named{"Home", ext(0x47)},
    Named{"End", ext(0x4F)},      Named{"PgUp", ext(0x49)},   Named{"PgDn", ext(0x51)},
    Named{"Ins", ext(0x52)},      Named{"Del", ext(0x53)},    Named{"S-Tab", ext(0x0F)},
    Named{"C-@", ext(0x03)},      Named{"C-Left", ext(0x73)}, Named{"C-Right", ext(0x74)},
    Named{"C-Home", ext(0x77)},   Named{"C-End", ext(0x75)},  Named{"C-PgUp", ext(0x84)},
    Named{"C-PgDn", ext(0x76)},   Named{"C-Up", ext(0x8D)},   Named{"C-Down", ext(0x91)},
    Named{"C-Ins", ext(0x92)},    Named{"C-Del", ext(0x93)},  Named{"F1", ext(0x3B)},
    Named{"F2", ext(0x3C)},       Named{"F3", ext(0x3D)},     Named{"F4", ext(0x3E)},
    Named{"F5", ext(0x3F)},       Named{"F6", ext(0x40)},     Named{"F7", ext(0x41)},
    Named{"F8", ext(0x42)},       Named{"F9", ext(0x43)},     Named{"F10", ext(0x44)},
    Named{"F11", ext(0x85)},      Named{"F12", ext(0x86)},    Named{"S-F1", ext(0x54)},
    Named{"S-F2", ext(0x55)},     Named{"S-F3", ext(0x56)},   Named{"S-F4", ext(0x57)},
    Named{"S-F5", ext(0x58)},     Named{"S-F6", ext(0x59)},   Named{"S-F7", ext(0x5A)},
    Named{"S-F8", ext(0x5B)},     Named{"S-F9", ext(0x5C)},   Named{"S-F10", ext(0x5D)},
    Named{"S-F11", ext(0x87)},    Named{"S-F12", ext(0x88)},  Named{"C-F1", ext(0x5E)},
    Named{"C-F2", ext(0x5F)},     Named{"C-F3", ext(0x60)},   Named{"C-F4", ext(0x61)},
    Named{"C-F5", ext(0x62)},     Named{"C-F6", ext(0x63)},   Named{"C-F7", ext(0x64)},
    Named{"C-F8", ext(0x65)},     Named{"C-F9", ext(0x66)},   Named{"C-F10", ext(0x67)},
    Named{"C-F11", ext(0x89)},    Named{"C-F12", ext(0x8A)},  Named{"A-F1", ext(0x68)},
    Named{"A-F2", ext(0x69)},     Named{"A-F3", ext(0x6A)},   Named{"A-F4", ext(0x6B)},
    Named{"A-F5", ext(0x6C)},     Named{"A-F6", ext(0x6D)},   Named{"A-F7", ext(0x6E)},
    Named{"A-F8", ext(0x6F)},     Named{"A-F9", ext(0x70)},   Named{"A-F10", ext(0x71)},
    Named{"A-F11", ext(0x8B)},    Named{"A-F12", ext(0x8C)},  Named{"Alt-Q", ext(0x10)},
    Named{"Alt-W", ext(0x11)},    Named{"Alt-E", ext(0x12)},  Named{"Alt-R", ext(0x13)},
    Named{"Alt-T", ext(0x14)},    Named{"Alt-Y", ext(0x15)},  Named{"Alt-U", ext(0x16)},
    Named{"Alt-I", ext(0x17)},    Named{"Alt-O", ext(0x18)},  Named{"Alt-P", ext(0x19)},
    Named{"Alt-A", ext(0x1E)},    Named{"Alt-S", ext(0x1F)},  Named{"Alt-D", ext(0x20)},
    Named{"Alt-F", ext(0x21)},    Named{"Alt-G", ext(0x22)},  Named{"Alt-H", ext(0x23)},
    Named{"Alt-J", ext(0x24)},    Named{"Alt-K", ext(0x25)},  Named{"Alt-L", ext(0x26)},
    Named{"Alt-Z", ext(0x2C)},    Named{"Alt-X", ext(0x2D)},  Named{"Alt-C", ext(0x2E)},
    Named{"Alt-V", ext(0x2F)},    Named{"Alt-B", ext(0x30)},  Named{"Alt-N", ext(0x31)},
    Named{"Alt-M", ext(0x32)},    Named{"Alt-1", ext(0x78)},  Named{"Alt-2", ext(0x79)},
    Named{"Alt-3", ext(0x7A)},    Named{"Alt-4", ext(0x7B)},  Named{"Alt-5", ext(0x7C)},
    Named{"Alt-6", ext(0x7D)},    Named{"Alt-7", ext(0x7E)},  Named{"Alt-8", ext(0x7F)},
    Named{"Alt-9", ext(0x80)},    Named{"Alt-0", ext(0x81)},  Named{"Alt--", ext(0x82)},
    Named{"Alt-=", ext(0x83)},
};

std::optional<uint8_t> controlCode(char c) {
  if (c == '?') return 0x7F;
  if (c >= 'a' && c <= 'z') c = char(c - 0x20);
  if (c >= '@' && c <= '_') return uint8_t(c - 0x40);
  return std::nullopt;
}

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

std::optional<KeyWord> namedKey(std::string_view name) {
  for (const auto& n : kNames)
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

std::vector<KeyWord> parseKeys(std::string_view text) {
  std::vector<KeyWord> keys;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '^' && i + 1 < text.size()) {
      if (auto code = controlCode(text[i + 1])) {
        keys.push_back(KeyWord::ascii(*code));
        i += 2;
        continue;
      }
    }
    if (text[i] == '<') {
      auto close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        if (auto key = namedKey(text.substr(i + 1, close - i - 1))) {
          keys.push_back(*key);
          i = close + 1;
          continue;
        }
      }
    }
    char32_t c = nextUtf8(text, i);
    auto byte = unicodeToCp437(c);
    if (!byte) throw std::invalid_argument("key text holds a character code page 437 lacks");
    keys.push_back(KeyWord::ascii(*byte));
  }
  return keys;
}

std::string keyName(KeyWord key) {
  for (const auto& n : kNames)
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
