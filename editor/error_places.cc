/*
 * Turns the line and column of each compiler message into an offset in the text and gathers
 * messages that share an offset into one place. PlaceMessages finds the places and sorts them, and
 * WriteErrorList packs them into bytes for the core. PcMessageText prepares a message's text for
 * the status row separately, when it is to be shown.
 */
#include "editor/error_places.h"

#include <algorithm>
#include <limits>

#include "platform/pc/cp437.h"

namespace editor {

uint16_t TextOffset(std::string_view text, uint32_t line, std::optional<uint32_t> column) {
  std::size_t at = 0;
  for (uint32_t l = 1; l < line; ++l) {
    std::size_t lf = text.find('\n', at);
    if (lf == std::string_view::npos) return uint16_t(text.size());
    at = lf + 1;
  }
  if (!column) return uint16_t(at);
  uint32_t shown = 1;  // the display column of text[at]
  for (; at < text.size() && text[at] != '\r' && text[at] != '\n'; ++at) {
    // A tab moves to the next stop: from column 3 it gives (3 - 1) / 8 * 8 + 9 = 9, and from
    // column 9 it gives 17. A wanted column of 5 is below 9, so the loop stops on the tab itself.
    uint32_t next = text[at] == '\t' ? (shown - 1) / 8 * 8 + 9 : shown + 1;
    if (*column < next) break;
    shown = next;
  }
  return uint16_t(at);
}

ErrorPlaces PlaceMessages(std::string_view text, const std::vector<CompilerMessage>& messages) {
  ErrorPlaces result;
  std::vector<ErrorPlace>& places = result.places;  // in the order the log reaches them
  for (const auto& m : messages) {
    uint16_t offset = TextOffset(text, m.line, m.column);
    auto same = std::find_if(places.begin(), places.end(),
                             [&](const ErrorPlace& p) { return p.offset == offset; });
    // A message at a known offset only lengthens that place's text; the number stays that of the
    // first message there.
    if (same != places.end()) {
      same->text += " | " + m.text;
    } else if (places.size() < kMostErrorPlaces) {
      auto number = uint16_t(std::min<uint32_t>(m.number, std::numeric_limits<uint16_t>::max()));
      places.push_back({offset, number, m.text});
    } else {
      // Going on instead of stopping lets later messages still join places already taken when the
      // list is full.
      continue;
    }
    ++result.messagesTaken;
  }
  std::stable_sort(places.begin(), places.end(),
                   [](const ErrorPlace& a, const ErrorPlace& b) { return a.offset < b.offset; });
  return result;
}

std::size_t ErrorListSize(std::size_t places) {
  return 6 * places + 1;
}

void WriteErrorList(const std::vector<ErrorPlace>& places, uint8_t* list) {
  for (const auto& p : places) {
    list[0] = 1;
    // The low byte goes first: offset 1234h is written as 34h 12h.
    list[1] = uint8_t(p.offset & 0xFF);
    list[2] = uint8_t(p.offset >> 8);
    list[3] = uint8_t(p.number & 0xFF);
    list[4] = uint8_t(p.number >> 8);
    list[5] = 0;
    list += 6;
  }
  list[0] = 0;
}

std::string PcMessageText(std::string_view text, std::size_t width) {
  std::string out;
  for (std::size_t at = 0; at < text.size() && out.size() < width;) {
    std::size_t from = at;
    auto character = pc::nextUtf8(text, at);
    if (!character) {
      // Bytes that do not decode cost one ? each, and decoding starts again at the very next byte.
      at = from + 1;
      out += '?';
      continue;
    }
    char32_t c = *character;
    if (c == U'\u2018' || c == U'\u2019') {
      out += '\'';
    } else if (c == U'\u201C' || c == U'\u201D') {
      out += '"';
    } else if (c == '\t') {
      out += ' ';
    } else if (auto code = pc::unicodeToCp437(c); code && c >= 0x20 && c != 0x7F) {
      out += char(*code);
    } else {
      out += '?';
    }
  }
  return out;
}

}  // namespace editor
