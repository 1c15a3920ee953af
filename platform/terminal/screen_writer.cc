#include "platform/terminal/screen_writer.h"

// Sequences are those of ECMA-48 as xterm, tmux and screen take them; a choice between
// several is made by trying each on a copy of the state and keeping the shortest.

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/pc/cp437.h"

namespace pc {
namespace {

std::string number(int n) {
  return std::to_string(n);
}

const std::string& shorter(const std::string& a, const std::string& b) {
  return b.size() < a.size() ? b : a;
}

// The look of a blank that shows its background only.
CellStyle blankOn(int background) {
  CellStyle style;
  style.background = background;
  return style;
}

bool isPlainBlank(const ScreenWriter::Cell& cell) {
  return cell.known && cell.glyph == U' ' && cell.style == blankOn(cell.style.background);
}

std::string colourCode(int colour, int normal, int bright, int fallback) {
  if (colour < 0) return number(fallback);
  return number(colour < 8 ? normal + colour : bright + colour - 8);
}

std::string fullStyle(const CellStyle& style) {
  std::string parameters;
  auto add = [&](const std::string& p) { parameters += ";" + p; };
  if (style.bold) add("1");
  if (style.underline) add("4");
  if (style.blink) add("5");
  if (style.reverse) add("7");
  if (style.foreground >= 0) add(colourCode(style.foreground, 30, 90, 39));
  if (style.background >= 0) add(colourCode(style.background, 40, 100, 49));
  return parameters.empty() ? "\x1b[m" : "\x1b[0" + parameters + "m";
}

std::string styleChange(const CellStyle& from, const CellStyle& to) {
  std::string parameters;
  auto add = [&](const std::string& p) { parameters += (parameters.empty() ? "" : ";") + p; };
  if (from.bold != to.bold) add(to.bold ? "1" : "22");
  if (from.underline != to.underline) add(to.underline ? "4" : "24");
  if (from.blink != to.blink) add(to.blink ? "5" : "25");
  if (from.reverse != to.reverse) add(to.reverse ? "7" : "27");
  if (from.foreground != to.foreground) add(colourCode(to.foreground, 30, 90, 39));
  if (from.background != to.background) add(colourCode(to.background, 40, 100, 49));
  return "\x1b[" + parameters + "m";
}

}  // namespace

ScreenWriter::ScreenWriter(TerminalTraits traits, int rows, int columns) : traits_(traits) {
  resize(rows, columns);
}

void ScreenWriter::resize(int rows, int columns) {
  rows_ = std::max(rows, 0);
  columns_ = std::max(columns, 0);
  fresh_ = true;
  state_.row = state_.column = state_.top = state_.bottom = -1;
}

std::string_view ScreenWriter::leave() {
  return "\x1b[r\x1b[m\x1b[?25h";
}

ScreenWriter::Cell ScreenWriter::lookOf(uint8_t character, uint8_t attribute, ColourDepth depth) {
  CellStyle style = cellStyle(attribute, depth);
  char32_t glyph = style.hidden ? U' ' : cp437ToUnicode(character);
  style.hidden = false;
  if (glyph == U' ' && !style.reverse && !style.underline) style = blankOn(style.background);
  return {glyph, style, true};
}

std::vector<ScreenWriter::Target> ScreenWriter::targetsOf(const PageView& page) const {
  std::vector<Target> targets(std::size_t(shownRows_) * shownColumns_);
  for (int r = 0; r < shownRows_; ++r) {
    for (int c = 0; c < shownColumns_; ++c) {
      std::size_t offset = std::size_t(r) * page.geometry.bytesPerRow() + 2 * c;
      Target& t = targets[std::size_t(r) * shownColumns_ + c];
      t.style = cellStyle(page.memory[offset + 1], page.depth);
      t.style.hidden = false;
      t.look = lookOf(page.memory[offset], page.memory[offset + 1], page.depth);
    }
  }
  return targets;
}

void ScreenWriter::draw(std::string& out, State& s, const Frame& f, StatusOrder order) const {
  if (f.replayed)
    for (int i = 0; i < f.page.scrolls.count; ++i)
      replay(out, s, f.page.scrolls.kept[i], f.page);
  for (int r = order == StatusOrder::First ? 0 : 1; r < shownRows_; ++r)
    writeRow(out, s, f.targets, r);
  if (order == StatusOrder::Last && shownRows_ > 0) writeRow(out, s, f.targets, 0);
}

ScreenWriter::Candidate ScreenWriter::straight(const Frame& f) const {
  Candidate c{f.head, f.start};
  draw(c.out, c.end, f, StatusOrder::First);
  if (f.visible) moveTo(c.out, c.end, f.cursorRow, f.cursorColumn);
  return c;
}

std::optional<ScreenWriter::Candidate> ScreenWriter::savedOnTheWay(const Frame& f,
                                                                   StatusOrder order) const {
  Candidate c{f.head, f.start};
  c.end.mark = State::Mark{f.cursorRow, f.cursorColumn, false, std::nullopt};
  markIfThere(c.out, c.end);
  draw(c.out, c.end, f, order);
  std::size_t at = c.out.find('\0');
  if (at == std::string::npos) return std::nullopt;  // the drawing never passed the cursor
  c.out.replace(at, 1,
                "\x1b"
                "7");
  c.out +=
      "\x1b"
      "8";
  c.end.row = f.cursorRow;
  c.end.column = f.cursorColumn;
  c.end.sgr = c.end.mark->sgr;
  c.end.mark.reset();
  return c;
}

ScreenWriter::Candidate ScreenWriter::statusFromSavedCursor(const Frame& f) const {
  Candidate c{f.head, f.start};
  draw(c.out, c.end, f, StatusOrder::Apart);
  moveTo(c.out, c.end, f.cursorRow, f.cursorColumn);
  std::string status;
  State after = c.end;
  writeRow(status, after, f.targets, 0);
  if (!status.empty()) {
    c.out +=
        "\x1b"
        "7" +
        status +
        "\x1b"
        "8";
    after.row = c.end.row;
    after.column = c.end.column;
    after.sgr = c.end.sgr;
  }
  c.end = std::move(after);
  return c;
}

std::string ScreenWriter::present(const PageView& page) {
  int rows = std::min<int>(page.geometry.rows, rows_),
      columns = std::min<int>(page.geometry.columns, columns_);
  if (rows != shownRows_ || columns != shownColumns_) fresh_ = true;
  shownRows_ = rows;
  shownColumns_ = columns;

  Frame f{page,           targetsOf(page),   state_, "", !fresh_ && !page.scrolls.lost,
          page.cursorRow, page.cursorColumn, false};
  f.visible = page.cursorVisible && f.cursorRow < rows && f.cursorColumn < columns;
  if (fresh_) {
    f.start.grid.assign(rows, columns);
    repaint(f.head, f.start, f.targets);
    fresh_ = false;
  }

  // The shortest wins; of equal ones the first tried.
  Candidate best = straight(f);
  auto consider = [&](Candidate c) {
    if (c.out.size() < best.out.size()) best = std::move(c);
  };
  if (f.visible) {
    for (StatusOrder order : {StatusOrder::First, StatusOrder::Last})
      if (auto c = savedOnTheWay(f, order)) consider(std::move(*c));
    if (f.cursorRow != 0) consider(statusFromSavedCursor(f));
  }
  state_ = std::move(best.end);
  std::string out = std::move(best.out);
  if (f.visible != cursorShown_) {
    out += f.visible ? "\x1b[?25h" : "\x1b[?25l";
    cursorShown_ = f.visible;
  }
  return out;
}

void ScreenWriter::repaint(std::string& out, State& s, const std::vector<Target>& page) const {
  if (s.top != 0 || s.bottom != rows_ - 1) {
    out += "\x1b[r";
    s.top = 0;
    s.bottom = rows_ - 1;
    s.row = s.column =
        rows_ > 1 ? 0 : -1;  // a terminal of one row takes no region, nor the home it brings
  }
  // The most common blank becomes the background erased to, when the page covers the
  // terminal; otherwise what lies beyond the page stays in the terminal's own colours.
  const Target* fill = nullptr;
  if (shownRows_ == rows_ && shownColumns_ == columns_ && traits_.backColourErase) {
    std::map<int, std::pair<int, const Target*>> blanks;
    for (const Target& t : page)
      if (isPlainBlank(t.look)) {
        auto& [count, first] = blanks[t.look.style.background];
        if (!first) first = &t;
        ++count;
      }
    int most = 0;
    for (auto& [background, entry] : blanks)
      if (entry.first > most) {
        most = entry.first;
        fill = entry.second;
      }
  }
  if (fill) {
    if (!fits(s, *fill)) setStyle(out, s, fill->style);
  } else if (traits_.backColourErase) {
    setStyle(out, s, CellStyle{});
  }
  out += "\x1b[2J";
  s.grid.fill(erased(s).value_or(Cell{}));
}

void ScreenWriter::replay(std::string& out, State& s, const ScrollRecord& scroll,
                          const PageView& page) const {
  const ScreenRect& rect = scroll.rect;
  int columns = page.geometry.columns;
  if (rect.left != 0 || rect.right != columns - 1 || columns != columns_ ||
      rect.bottom >= shownRows_)
    return;
  int top = rect.top, bottom = rect.bottom, lines = std::abs(scroll.lines);
  if (lines == 0 || lines > bottom - top) return;  // the rectangle cleared: nothing kept to move

  if (s.top != top || s.bottom != bottom) {
    out += top == 0 && bottom == rows_ - 1
               ? "\x1b[r"
               : "\x1b[" + number(top + 1) + ";" + number(bottom + 1) + "r";
    s.top = top;
    s.bottom = bottom;
    s.row = s.column = 0;
  }
  CellStyle fill = cellStyle(scroll.attribute, page.depth);
  fill.hidden = false;
  if (traits_.backColourErase && !fill.reverse && !fill.underline &&
      !(s.sgr && s.sgr->background == fill.background && !s.sgr->reverse && !s.sgr->underline))
    setStyle(out, s, fill);

  std::string count = lines == 1 ? "" : number(lines);
  // One line scrolls as well by a line feed on the bottom margin or a reverse one on the top.
  State atMargin = s;
  std::string toMargin;
  moveTo(toMargin, atMargin, scroll.lines > 0 ? bottom : top,
         atMargin.column >= 0 && atMargin.column < columns_ ? atMargin.column : 0);
  bool byFeed = lines == 1 && toMargin.size() + (scroll.lines > 0 ? 1 : 2) < 3;
  if (byFeed) {
    s = std::move(atMargin);
    out += toMargin;
  }
  if (scroll.lines > 0) {
    if (byFeed) {
      out += "\n";
      if (!traits_.lineFeedKeepsColumn) s.column = 0;
    } else {
      out += "\x1b[" + count + "S";
    }
    for (int r = top; r + lines <= bottom; ++r)
      std::copy_n(s.grid.row(r + lines), shownColumns_, &at(s, r, 0));
    for (int r = bottom - lines + 1; r <= bottom; ++r)
      std::fill_n(&at(s, r, 0), shownColumns_, erased(s).value_or(Cell{}));
  } else {
    out += byFeed ? std::string("\x1bM") : "\x1b[" + count + "T";
    for (int r = bottom; r - lines >= top; --r)
      std::copy_n(s.grid.row(r - lines), shownColumns_, &at(s, r, 0));
    for (int r = top; r < top + lines; ++r)
      std::fill_n(&at(s, r, 0), shownColumns_, erased(s).value_or(Cell{}));
  }
}

void ScreenWriter::writeRow(std::string& out, State& s, const std::vector<Target>& page,
                            int row) const {
  int columns = shownColumns_;
  const Target* wanted = &page[std::size_t(row) * columns];
  int first = -1, last = -1;
  for (int c = 0; c < columns; ++c)
    if (!(look(s, row, c) == wanted[c].look)) {
      if (first < 0) first = c;
      last = c;
    }
  if (first < 0) return;

  State best = s;
  std::string bestOut;
  writeCells(bestOut, best, page, row, 0, true);
  // A cell inserted or deleted at the first difference, the rest of the row moving along;
  // pointless on a row of erased cells, such as every row of a fresh paint. Past a page
  // narrower than the terminal they would move cells out or in.
  auto erasedRow = [&] {
    const Cell* shown = s.grid.row(row);
    auto blank = erased(s);
    return blank &&
           std::all_of(shown, shown + columns, [&](const Cell& cell) { return cell == *blank; });
  };
  if (last > first && columns == columns_ && !erasedRow()) {
    for (bool insert : {true, false}) {
      State shifted = s;
      std::string shiftedOut;
      moveTo(shiftedOut, shifted, row, first);
      Cell* cells = &at(shifted, row, 0);
      if (insert) {
        shiftedOut += "\x1b[@";
        std::copy_backward(cells + first, cells + columns - 1, cells + columns);
        cells[first] = erased(shifted).value_or(Cell{});
      } else {
        shiftedOut += "\x1b[P";
        std::copy(cells + first + 1, cells + columns, cells + first);
        cells[columns - 1] = erased(shifted).value_or(Cell{});
      }
      writeCells(shiftedOut, shifted, page, row, 0, true);
      if (shiftedOut.size() < bestOut.size()) {
        best = std::move(shifted);
        bestOut = std::move(shiftedOut);
      }
    }
  }
  s = std::move(best);
  out += bestOut;
}

void ScreenWriter::writeCells(std::string& out, State& s, const std::vector<Target>& page, int row,
                              int from, bool mayErase) const {
  int columns = shownColumns_;
  const Target* wanted = &page[std::size_t(row) * columns];
  for (int c = from; c < columns; ++c) {
    if (look(s, row, c) == wanted[c].look) continue;

    const Cell& blank = wanted[c].look;
    // An erase reaches the terminal's edge: past a narrower page only to the terminal's blank.
    bool blankTail =
        mayErase && isPlainBlank(blank) &&
        ((traits_.backColourErase && columns == columns_) || blank.style.background < 0) &&
        std::all_of(wanted + c, wanted + columns, [&](const Target& t) { return t.look == blank; });
    if (blankTail) {
      State erasing = s, writing = s;
      std::string erasingOut, writingOut;
      eraseLine(erasingOut, erasing, page, row, c);
      writeCells(writingOut, writing, page, row, c, false);
      bool erase = erasingOut.size() < writingOut.size();
      s = std::move(erase ? erasing : writing);
      out += erase ? erasingOut : writingOut;
      return;
    }

    // Unchanged cells up to c may be written again where that is shorter than a move.
    constexpr int kThroughAtMost = 8;
    if (s.row == row && s.column >= 0 && s.column < c && c - s.column <= kThroughAtMost) {
      State through = s, moved = s;
      std::string throughOut, movedOut;
      for (int k = s.column; k < c; ++k)
        put(throughOut, through, wanted[k], row);
      moveTo(movedOut, moved, row, c);
      bool write = throughOut.size() < movedOut.size();
      s = std::move(write ? through : moved);
      out += write ? throughOut : movedOut;
    } else {
      moveTo(out, s, row, c);
    }
    put(out, s, wanted[c], row);
  }
}

void ScreenWriter::eraseLine(std::string& out, State& s, const std::vector<Target>& page, int row,
                             int column) const {
  const Target& blank = page[std::size_t(row) * shownColumns_ + column];
  moveTo(out, s, row, column);
  if (traits_.backColourErase && !fits(s, blank)) setStyle(out, s, blank.style);
  out += "\x1b[K";
  std::fill(&at(s, row, column), &at(s, row, 0) + shownColumns_, erased(s).value_or(Cell{}));
}

std::optional<ScreenWriter::Cell> ScreenWriter::erased(const State& s) const {
  if (!traits_.backColourErase) return Cell{U' ', blankOn(-1), true};
  if (!s.sgr || s.sgr->reverse || s.sgr->underline) return std::nullopt;
  return Cell{U' ', blankOn(s.sgr->background), true};
}

bool ScreenWriter::fits(const State& s, const Target& target) const {
  if (!s.sgr) return false;
  if (isPlainBlank(target.look))
    return s.sgr->background == target.look.style.background && !s.sgr->reverse &&
           !s.sgr->underline;
  return *s.sgr == target.style;
}

void ScreenWriter::setStyle(std::string& out, State& s, const CellStyle& style) const {
  if (s.sgr && *s.sgr == style) return;
  std::string full = fullStyle(style);
  out += s.sgr ? shorter(full, styleChange(*s.sgr, style)) : full;
  s.sgr = style;
}

void ScreenWriter::put(std::string& out, State& s, const Target& target, int row) const {
  if (!fits(s, target)) setStyle(out, s, target.style);
  appendUtf8(out, target.look.glyph);
  at(s, row, s.column) = target.look;
  ++s.column;  // reaching columns_ leaves a wrap pending
  markIfThere(out, s);
}

void ScreenWriter::markIfThere(std::string& out, State& s) const {
  if (!s.mark || s.mark->placed || s.row != s.mark->row || s.column != s.mark->column) return;
  out += '\0';
  s.mark->placed = true;
  s.mark->sgr = s.sgr;
}

std::string ScreenWriter::horizontal(int from, int to) const {
  if (from == to) return "";
  std::string best = to == 0 ? "\r" : "\x1b[" + number(to + 1) + "G";
  if (from >= 0 && from < columns_) {
    if (from > to && from - to <= 2)
      best = shorter(best, std::string(std::size_t(from - to), '\b'));
    if (to > from)
      best = shorter(best, to - from == 1 ? "\x1b[C" : "\x1b[" + number(to - from) + "C");
  }
  return best;
}

void ScreenWriter::moveTo(std::string& out, State& s, int row, int column) const {
  if (s.row == row && s.column == column) return;
  std::string best = column == 0 ? (row == 0 ? "\x1b[H" : "\x1b[" + number(row + 1) + "H")
                                 : "\x1b[" + number(row + 1) + ";" + number(column + 1) + "H";
  if (s.row == row) {
    best = shorter(best, horizontal(s.column, column));
  } else if (s.row >= 0 && row > s.row && row - s.row <= 4) {
    // Line feeds that cannot scroll: none leaves the bottom margin or the last row.
    bool safe = s.bottom >= 0;
    for (int r = s.row; r < row && safe; ++r)
      safe = r != s.bottom && r != rows_ - 1;
    if (safe) {
      int from = traits_.lineFeedKeepsColumn ? (s.column < columns_ ? s.column : -1) : 0;
      best = shorter(best, std::string(std::size_t(row - s.row), '\n') + horizontal(from, column));
    }
  } else if (s.row >= 0 && row < s.row && s.top >= 0 && !(row < s.top && s.top <= s.row)) {
    int up = s.row - row;
    int from = s.column < columns_ ? s.column : -1;
    best =
        shorter(best, (up == 1 ? "\x1b[A" : "\x1b[" + number(up) + "A") + horizontal(from, column));
  }
  out += best;
  s.row = row;
  s.column = column;
  markIfThere(out, s);
}

}  // namespace pc
