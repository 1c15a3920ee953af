/*
 * Translates between the PC's bytes, Unicode characters and UTF-8. Bytes become characters by
 * table, and the way back searches a sorted copy of the upper half. The UTF-8 encoder and decoder
 * know nothing of the code page, so text from outside passes through nextUtf8 and then
 * unicodeToCp437, while cp437ToUtf8 covers the whole way out.
 */
#include "platform/pc/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pc {
namespace {

// The glyphs of the control codes 00h to 1Fh (00h shows as a blank).
constexpr std::array<char16_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// 80h to FFh.
constexpr std::array<char16_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

}  // namespace

char32_t cp437ToUnicode(uint8_t byte) {
  if (byte < 0x20) return kLow[byte];
  // 7Fh shows as a little house, the one byte from 20h to 7Fh whose glyph is not its ASCII
  // character.
  if (byte == 0x7F) return 0x2302;
  if (byte < 0x80) return byte;
  return kHigh[byte - 0x80];
}

std::optional<uint8_t> unicodeToCp437(char32_t character) {
  // Control codes pass unchanged, so CR stays 0Dh. The house of 7Fh, U+2302, is not taken back.
  if (character < 0x80) return uint8_t(character);
  // The high half by character, for a search instead of a walk: a full UTF-8 text
  // decodes 64 K of them.
  static const auto byCharacter = [] {
    std::array<std::pair<char16_t, uint8_t>, 128> table{};
    for (std::size_t i = 0; i < kHigh.size(); ++i)
      table[i] = {kHigh[i], uint8_t(0x80 + i)};
    std::sort(table.begin(), table.end());
    return table;
  }();
  // Byte 0 sorts before every byte in the table, so the search lands on the character's own pair
  // when there is one, and otherwise on the next larger pair or the end.
  auto it = std::lower_bound(byCharacter.begin(), byCharacter.end(),
                             std::pair<char16_t, uint8_t>{char16_t(character), 0});
  // The search key was cut to 16 bits, so U+100E9 looks for U+00E9; comparing with the uncut
  // character refuses it. The end test must come before the iterator is read.
  if (character > 0xFFFF || it == byCharacter.end() || it->first != character) return std::nullopt;
  return it->second;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    // U+00E9 becomes C3 A9: the top bits 3 go into the lead byte, the low six bits 29h into the
    // second.
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

std::optional<char32_t> nextUtf8(std::string_view bytes, std::size_t& at) {
  auto byte = [&](std::size_t i) { return uint8_t(bytes[i]); };
  // The caller must make sure that at is below bytes.size(); an empty rest is not checked for.
  uint8_t lead = byte(at);
  int length;
  char32_t c;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (bytes.size() - at < std::size_t(length)) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    uint8_t next = byte(at + i);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // Each further byte adds six bits: E2 94 82 goes from 2 to 94h to 2502h.
    c = (c << 6) | (next & 0x3F);
  }
  // The smallest character that needs each length, indexed by the length. E0 80 80 decodes to 0,
  // below 800h, and is refused as overlong.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
  at += std::size_t(length);
  return c;
}

std::string cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes)
    appendUtf8(out, cp437ToUnicode(b));
  return out;
}

}  // namespace pc
