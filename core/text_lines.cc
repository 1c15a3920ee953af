#include "core/text_lines.h"

#include <cstring>

namespace core {

std::optional<Position> NextLineStart(Position p) {
  WorkArea& w = wa();
  Position end = w.textEnd();
  const uint8_t* from = &w.at(p);
  const void* lf = std::memchr(from, kLineFeed, size_t(end - p));
  if (!lf) return std::nullopt;
  return p + int(static_cast<const uint8_t*>(lf) - from) + 1;
}

std::optional<Position> PrevLineStart(Position p) {
  WorkArea& w = wa();
  Position start = w.textStart();
  if (p - start < 2) return std::nullopt;
  for (Position q = p - 2; q > start; --q)
    if (w.at(q) == kLineFeed) return q + 1;
  return start;
}

Position LineStartOf(Position p) {
  WorkArea& w = wa();
  Position start = w.textStart();
  while (p > start && w.at(p - 1) != kLineFeed)
    --p;
  return p;
}

int LastNonBlank() {
  const uint8_t* line = wa().LineBuffer;
  for (int c = kLineColumns - 1; c >= 0; --c)
    if (line[c] != ' ') return c;
  return -1;
}

int ContentEnd() {
  return LastNonBlank() + 1;
}

Position ColumnToPosition(int column) {
  WorkArea& w = wa();
  int count = 0;
  for (int c = 0; c < column; ++c)
    if (w.LineBuffer[c] != kTabFill) ++count;
  return w.CurrentLine + count;
}

}  // namespace core
