#include "platform/terminal/screen_writer.h"

// Sequences are those of ECMA-48 as xterm, tmux and screen take them; a choice between
// several is made by trying each on a copy of the state and keeping the shortest.

#include <algorithm>
#include <cstdlib>

#include "platform/pc/cp437.h"

namespace pc {
namespace {

std::string number(int n) {
  return std::to_string(n);
}

// A row as the first of two parameters: the top one is left out, as it is the default.
std::string parameter(int row) {
  return row == 0 ? "" : number(row + 1);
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
  pen_.row = pen_.column = pen_.top = pen_.bottom = -1;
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

ScreenWriter::RowTargets ScreenWriter::targetsOf(const PageView& page, int row) {
  Target* targets = &pageTargets_[std::size_t(row) * std::size_t(shownColumns_)];
  int& tail = targetTails_[std::size_t(row)];
  if (tail >= 0) return {targets, tail};
  const uint8_t* cells = &page.memory[std::size_t(row) * page.geometry.bytesPerRow()];
  // A row is mostly of one attribute: its styles are worked out once for each run.
  int attribute = -1;
  Target glyph, blank;
  for (int c = 0; c < shownColumns_; ++c) {
    if (cells[2 * c + 1] != attribute) {
      attribute = cells[2 * c + 1];
      glyph.look = lookOf('A', uint8_t(attribute), page.depth);
      blank.look = lookOf(' ', uint8_t(attribute), page.depth);
      glyph.style = blank.style = cellStyle(uint8_t(attribute), page.depth);
      glyph.style.hidden = blank.style.hidden = false;
    }
    Target& t = targets[c];
    char32_t shown = glyph.look.glyph == U' ' ? U' ' : cp437ToUnicode(cells[2 * c]);
    t = shown == U' ' ? blank : glyph;
    t.look.glyph = shown;
  }
  tail = shownColumns_;
  while (tail > 0 && targets[tail - 1].look == targets[shownColumns_ - 1].look)
    --tail;
  return {targets, tail};
}

void ScreenWriter::draw(std::string& out, Pen& s, const Frame& f, StatusOrder order) {
  if (f.replayed)
    for (int i = 0; i < f.page.scrolls.count; ++i)
      replay(out, s, f.page.scrolls.kept[i], f.page, nullptr);
  for (int r = order == StatusOrder::First ? 0 : 1; r < shownRows_; ++r)
    writeRow(out, s, f.page, r);
  if (order == StatusOrder::Last && shownRows_ > 0) writeRow(out, s, f.page, 0);
}

ScreenWriter::Candidate ScreenWriter::straight(const Frame& f) {
  Candidate c{f.head, f.start};
  draw(c.out, c.end, f, StatusOrder::First);
  if (f.visible) moveTo(c.out, c.end, f.cursorRow, f.cursorColumn);
  return c;
}

std::optional<ScreenWriter::Candidate> ScreenWriter::savedOnTheWay(const Frame& f,
                                                                   StatusOrder order) {
  Candidate c{f.head, f.start};
  c.end.mark = Pen::Mark{f.cursorRow, f.cursorColumn, false, std::nullopt};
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

ScreenWriter::Candidate ScreenWriter::statusFromSavedCursor(const Frame& f) {
  Candidate c{f.head, f.start};
  draw(c.out, c.end, f, StatusOrder::Apart);
  moveTo(c.out, c.end, f.cursorRow, f.cursorColumn);
  std::string status;
  Pen after = c.end;
  writeRow(status, after, f.page, 0);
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
  pageTargets_.resize(std::size_t(rows) * std::size_t(columns));
  targetTails_.assign(std::size_t(rows), -1);

  Frame f{page, pen_, "", !fresh_ && !page.scrolls.lost, page.cursorRow, page.cursorColumn, false};
  f.visible = page.cursorVisible && f.cursorRow < rows && f.cursorColumn < columns;
  if (fresh_) {
    shown_.assign(std::size_t(rows) * std::size_t(columns), Cell{});
    repaint(f.head, f.start, page);
    fresh_ = false;
  }
  written_.assign(std::size_t(rows), {});
  // Every way of sending replays the scrolls first, from the same pen: the cells they
  // move are moved once, for all.
  if (f.replayed) {
    Pen moved = f.start;
    std::string ignored;
    for (int i = 0; i < page.scrolls.count; ++i)
      replay(ignored, moved, page.scrolls.kept[i], page, shown_.data());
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
  // Whichever way was sent, the terminal now shows the page.
  for (int r = 0; r < rows; ++r) {
    RowTargets wanted = targetsOf(page, r);
    Cell* shown = shownRow(r);
    for (int c = 0; c < columns; ++c)
      shown[c] = wanted.cells[c].look;
  }
  pen_ = std::move(best.end);
  std::string out = std::move(best.out);
  if (f.visible != cursorShown_) {
    out += f.visible ? "\x1b[?25h" : "\x1b[?25l";
    cursorShown_ = f.visible;
  }
  return out;
}

void ScreenWriter::repaint(std::string& out, Pen& s, const PageView& page) {
  if (s.top != 0 || s.bottom != rows_ - 1) {
    out += "\x1b[r";
    s.top = 0;
    s.bottom = rows_ - 1;
    s.row = s.column =
        rows_ > 1 ? 0 : -1;  // a terminal of one row takes no region, nor the home it brings
  }
  // The most common blank becomes the background erased to, when the page covers the
  // terminal; otherwise what lies beyond the page stays in the terminal's own colours.
  std::optional<Target> fill;
  if (shownRows_ == rows_ && shownColumns_ == columns_ && traits_.backColourErase) {
    // By background, -1 (the terminal's own) to 15: how many, and the first.
    constexpr int kBackgrounds = 17;
    std::pair<int, std::optional<Target>> blanks[kBackgrounds];
    for (int r = 0; r < shownRows_; ++r) {
      RowTargets row = targetsOf(page, r);
      for (int c = 0; c < shownColumns_; ++c) {
        const Target& t = row.cells[c];
        if (!isPlainBlank(t.look)) continue;
        auto& [count, first] = blanks[t.look.style.background + 1];
        if (!first) first = t;
        ++count;
      }
    }
    int most = 0;
    for (auto& [count, first] : blanks)
      if (count > most) {
        most = count;
        fill = first;
      }
  }
  if (fill) {
    if (!fits(s, *fill)) setStyle(out, s, fill->style);
  } else if (traits_.backColourErase) {
    setStyle(out, s, CellStyle{});
  }
  out += "\x1b[2J";
  std::fill(shown_.begin(), shown_.end(), erased(s).value_or(Cell{}));
}

void ScreenWriter::replay(std::string& out, Pen& s, const ScrollRecord& scroll,
                          const PageView& page, Cell* shown) const {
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
               : "\x1b[" + parameter(top) + ";" + number(bottom + 1) + "r";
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
  Pen atMargin = s;
  std::string toMargin;
  moveTo(toMargin, atMargin, scroll.lines > 0 ? bottom : top,
         atMargin.column >= 0 && atMargin.column < columns_ ? atMargin.column : 0);
  bool byFeed = lines == 1 && toMargin.size() + (scroll.lines > 0 ? 1 : 2) < 3;
  if (byFeed) {
    s = std::move(atMargin);
    if (!toMargin.empty()) out += toMargin[0];  // a move of one byte at most
  }
  if (scroll.lines > 0) {
    if (byFeed) {
      out += "\n";
      if (!traits_.lineFeedKeepsColumn) s.column = 0;
    } else {
      out += "\x1b[" + count + "S";
    }
  } else {
    out += byFeed ? std::string("\x1bM") : "\x1b[" + count + "T";
  }
  if (!shown) return;
  std::size_t width = std::size_t(shownColumns_);
  auto row = [&](int r) { return shown + std::size_t(r) * width; };
  Cell blank = erased(s).value_or(Cell{});
  if (scroll.lines > 0) {
    std::copy(row(top + lines), row(bottom + 1), row(top));
    std::fill(row(bottom - lines + 1), row(bottom + 1), blank);
  } else {
    std::copy_backward(row(top), row(bottom + 1 - lines), row(bottom + 1));
    std::fill(row(top), row(top + lines), blank);
  }
}

void ScreenWriter::writeRow(std::string& out, Pen& s, const PageView& page, int row) {
  // A mark still to be placed on another row cannot be reached from this one.
  auto activeMark = [row](const Pen& p) -> std::optional<int> {
    if (!p.mark || p.mark->placed || p.mark->row != row) return std::nullopt;
    return p.mark->column;
  };
  auto& written = written_[std::size_t(row)];
  for (const RowWritten& w : written) {
    const Pen& e = w.entry;
    if (e.row != s.row || e.column != s.column || e.sgr != s.sgr || e.top != s.top ||
        e.bottom != s.bottom || activeMark(e) != activeMark(s))
      continue;
    out += w.out;
    Pen exit = w.exit;
    if (!activeMark(s)) exit.mark = s.mark;
    s = std::move(exit);
    return;
  }
  RowWritten w{s, "", s};
  writeRowAfresh(w.out, w.exit, page, row);
  out += w.out;
  s = w.exit;
  written.push_back(std::move(w));
}

void ScreenWriter::writeRowAfresh(std::string& out, Pen& s, const PageView& page, int row) {
  int columns = shownColumns_;
  const Cell* shown = shownRow(row);
  RowTargets wanted = targetsOf(page, row);
  int first = -1, last = -1;
  for (int c = 0; c < columns; ++c)
    if (!(shown[c] == wanted.cells[c].look)) {
      if (first < 0) first = c;
      last = c;
    }
  if (first < 0) return;

  Pen best = s;
  std::string bestOut;
  writeCells(bestOut, best, shown, wanted, row, 0, true);
  // A cell inserted or deleted at the first difference, the rest of the row moving along;
  // pointless on a row of erased cells, such as every row of a fresh paint. Past a page
  // narrower than the terminal they would move cells out or in.
  auto erasedRow = [&] {
    auto blank = erased(s);
    return blank &&
           std::all_of(shown, shown + columns, [&](const Cell& cell) { return cell == *blank; });
  };
  if (last > first && columns == columns_ && !erasedRow()) {
    for (bool insert : {true, false}) {
      Pen shifted = s;
      std::string shiftedOut;
      moveTo(shiftedOut, shifted, row, first);
      shifted_.assign(shown, shown + columns);
      Cell* cells = shifted_.data();
      if (insert) {
        shiftedOut += "\x1b[@";
        std::copy_backward(cells + first, cells + columns - 1, cells + columns);
        cells[first] = erased(shifted).value_or(Cell{});
      } else {
        shiftedOut += "\x1b[P";
        std::copy(cells + first + 1, cells + columns, cells + first);
        cells[columns - 1] = erased(shifted).value_or(Cell{});
      }
      // Each cell still wrong before the blank tail costs a byte at least: often enough
      // to know the shift loses before writing it.
      std::size_t least = shiftedOut.size();
      for (int c = first; c < wanted.tail && least < bestOut.size(); ++c)
        least += !(cells[c] == wanted.cells[c].look);
      if (least >= bestOut.size()) continue;
      writeCells(shiftedOut, shifted, cells, wanted, row, 0, true);
      if (shiftedOut.size() < bestOut.size()) {
        best = std::move(shifted);
        bestOut = std::move(shiftedOut);
      }
    }
  }
  s = std::move(best);
  out += bestOut;
}

void ScreenWriter::writeCells(std::string& out, Pen& s, const Cell* shown, RowTargets wanted,
                              int row, int from, bool mayErase) const {
  int columns = shownColumns_;
  for (int c = from; c < columns; ++c) {
    const Target& target = wanted.cells[c];
    if (shown[c] == target.look) continue;

    // An erase reaches the terminal's edge: past a narrower page only to the terminal's blank.
    bool blankTail =
        mayErase && c >= wanted.tail && isPlainBlank(target.look) &&
        ((traits_.backColourErase && columns == columns_) || target.look.style.background < 0);
    if (blankTail) {
      Pen erasing = s, writing = s;
      std::string erasingOut, writingOut;
      eraseLine(erasingOut, erasing, target, row, c);
      writeCells(writingOut, writing, shown, wanted, row, c, false);
      bool erase = erasingOut.size() < writingOut.size();
      s = std::move(erase ? erasing : writing);
      out += erase ? erasingOut : writingOut;
      return;
    }

    // Unchanged cells up to c may be written again where that is shorter than a move.
    // One ASCII cell in the rendition in force is a byte, and no move is under three: the
    // gap between two words of prose.
    constexpr int kThroughAtMost = 8;
    if (s.row == row && c - s.column == 1 && s.column >= 0 &&
        wanted.cells[s.column].look.glyph < 0x80 && fits(s, wanted.cells[s.column])) {
      put(out, s, wanted.cells[s.column]);
    } else if (s.row == row && s.column >= 0 && s.column < c && c - s.column <= kThroughAtMost) {
      Pen through = s, moved = s;
      std::string throughOut, movedOut;
      for (int k = s.column; k < c; ++k)
        put(throughOut, through, wanted.cells[k]);
      moveTo(movedOut, moved, row, c);
      bool write = throughOut.size() < movedOut.size();
      s = std::move(write ? through : moved);
      out += write ? throughOut : movedOut;
    } else {
      moveTo(out, s, row, c);
    }
    put(out, s, target);
  }
}

void ScreenWriter::eraseLine(std::string& out, Pen& s, const Target& blank, int row,
                             int column) const {
  moveTo(out, s, row, column);
  if (traits_.backColourErase && !fits(s, blank)) setStyle(out, s, blank.style);
  out += "\x1b[K";
}

std::optional<ScreenWriter::Cell> ScreenWriter::erased(const Pen& s) const {
  if (!traits_.backColourErase) return Cell{U' ', blankOn(-1), true};
  if (!s.sgr || s.sgr->reverse || s.sgr->underline) return std::nullopt;
  return Cell{U' ', blankOn(s.sgr->background), true};
}

bool ScreenWriter::fits(const Pen& s, const Target& target) const {
  if (!s.sgr) return false;
  if (isPlainBlank(target.look))
    return s.sgr->background == target.look.style.background && !s.sgr->reverse &&
           !s.sgr->underline;
  return *s.sgr == target.style;
}

void ScreenWriter::setStyle(std::string& out, Pen& s, const CellStyle& style) const {
  if (s.sgr && *s.sgr == style) return;
  std::string full = fullStyle(style);
  out += s.sgr ? shorter(full, styleChange(*s.sgr, style)) : full;
  s.sgr = style;
}

void ScreenWriter::put(std::string& out, Pen& s, const Target& target) const {
  if (!fits(s, target)) setStyle(out, s, target.style);
  appendUtf8(out, target.look.glyph);
  ++s.column;  // reaching columns_ leaves a wrap pending
  markIfThere(out, s);
}

void ScreenWriter::markIfThere(std::string& out, Pen& s) const {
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

void ScreenWriter::moveTo(std::string& out, Pen& s, int row, int column) const {
  if (s.row == row && s.column == column) return;
  std::string best = column == 0 ? (row == 0 ? "\x1b[H" : "\x1b[" + number(row + 1) + "H")
                                 : "\x1b[" + parameter(row) + ";" + number(column + 1) + "H";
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
