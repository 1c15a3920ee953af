// Texts with the cursor, the block and marker 0 written into them, for tests of the block
// commands: "|" the cursor, "[" and "]" the begin and end of a shown block, "{" and "}"
// those of a hidden one, "@" marker 0. What is not written stands at the text start.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace core {

struct MarkedText {
  std::string text;
  uint16_t cursor = 0, begin = 0, end = 0, marker = 0;
  bool shown = false;
  bool operator==(const MarkedText&) const = default;
};

inline MarkedText parseMarked(std::string_view marked) {
  MarkedText out;
  for (char c : marked) {
    auto here = uint16_t(out.text.size());
    switch (c) {
      case '|':
        out.cursor = here;
        break;
      case '[':
        out.shown = true;
        [[fallthrough]];
      case '{':
        out.begin = here;
        break;
      case ']':
        out.shown = true;
        [[fallthrough]];
      case '}':
        out.end = here;
        break;
      case '@':
        out.marker = here;
        break;
      default:
        out.text += c;
    }
  }
  return out;
}

// One spelling for each state: at one offset a block end, the marker, the cursor, then
// a block begin; an empty block as "[]".
inline std::string render(const MarkedText& m) {
  bool blockSet = m.shown || m.begin || m.end;
  const char* open = m.shown ? "[" : "{";
  const char* close = m.shown ? "]" : "}";
  std::string out;
  for (std::size_t i = 0; i <= m.text.size(); ++i) {
    if (blockSet && m.end == i && m.begin != m.end) out += close;
    if (m.marker == i && m.marker) out += '@';
    if (m.cursor == i) out += '|';
    if (blockSet && m.begin == i) out += m.begin == m.end ? std::string(open) + close : open;
    if (i < m.text.size()) out += m.text[i];
  }
  return out;
}

// Line ends written as \r and \n, so a failure shows the text on one line.
inline std::ostream& operator<<(std::ostream& out, const MarkedText& m) {
  out << '"';
  for (char c : render(m))
    out << (c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c));
  return out << '"';
}

}  // namespace core
