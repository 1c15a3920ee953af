// The text utilities of KSKEY: upper-casing callsigns and padding the card's fields.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace keytool {

// Letters a-z become A-Z; every other byte stays.
std::string UpperText(std::string_view text);

// Appends the fill character until the text is width characters long; a longer text
// stays as it is.
std::string PadText(std::string_view text, std::size_t width, char fill);

}  // namespace keytool
