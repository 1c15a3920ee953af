// Code page 437, the PC's character set, and its Unicode equivalents.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// The glyph the PC shows for a byte (01h is the smiling face, B3h the single vertical line).
char32_t cp437ToUnicode(uint8_t byte);
// The byte for a character typed or pasted; nothing when code page 437 lacks it.
// Control pictures are not taken back: a typed smiling face is not a control code.
std::optional<uint8_t> unicodeToCp437(char32_t character);

void appendUtf8(std::string& out, char32_t character);
// The character of the UTF-8 sequence at bytes[at], moving at past it; nothing (at
// unmoved) for a sequence that is cut short, overlong, a surrogate or beyond U+10FFFF.
std::optional<char32_t> nextUtf8(std::string_view bytes, std::size_t& at);
// CP437 bytes as UTF-8 text, every byte as its glyph.
std::string cp437ToUtf8(std::string_view bytes);

}  // namespace pc
