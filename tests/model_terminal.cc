/*
 * Plays a terminal in memory, so that a test can check what a stream of output bytes would show.
 * feed() splits the bytes into glyphs, control bytes and escapes; print() puts glyphs into the
 * grid, and escape() reads the parameters that control() acts on. They share the cursor, the
 * pending wrap, the scrolling region and the rendition. The first fault is kept as text and stops
 * feed(). PageDifference() then compares the grid and cursor with a page of video memory,
 * reporting a fault before anything else.
 */
#include "tests/model_terminal.h"

// Cursor movements end a pending wrap; scrolls, erasing the screen and renditions keep it,
// as in xterm. Parameters the writer never sends are faults, not guesses.

#include <algorithm>
#include <cstdio>

#include "platform/pc/cp437.h"

namespace pc {
namespace {

// A parameter as cursor movements and counts take it: missing or zero is one.
int count(const std::vector<int>& parameters, std::size_t k) {
  // A missing parameter arrives as -1 or as no element at all, so ESC [ C, ESC [ 0 C and ESC [ 1 C
  // all move by one.
  return k < parameters.size() && parameters[k] > 0 ? parameters[k] : 1;
}

}  // namespace

// Starts in an awkward state: cursor in the middle, odd colours, letters everywhere and a region
// short of the first and last rows. Output that counts on a clean terminal then shows a
// difference. The region is set after resize(), which resets it to the whole screen; 25 rows give
// region 1 to 23.
ModelTerminal::ModelTerminal(TerminalTraits traits, int rows, int columns) : traits_(traits) {
  rendition_ = {.foreground = 1, .background = 2, .bold = true, .reverse = true, .blink = true};
  row_ = rows / 2;
  column_ = columns / 2;
  resize(rows, columns);
  top_ = rows >= 3 ? 1 : 0;
  bottom_ = rows >= 3 ? rows - 2 : rows - 1;
}

// Nothing of the old contents survives; the letters stand for whatever a real terminal might show
// after a change of size. The cursor is kept but pulled inside, and the region becomes the whole
// screen.
void ModelTerminal::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  grid_.assign(std::size_t(rows) * columns, Cell{});
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      cell(r, c) = {char32_t(U'a' + (r + c) % 26),
                    {.foreground = 3, .background = 5, .bold = true, .underline = true}};
  row_ = std::clamp(row_, 0, rows - 1);
  column_ = std::clamp(column_, 0, columns - 1);
  wrapPending_ = false;
  top_ = 0;
  bottom_ = rows - 1;
}

// Nothing is carried over between calls, so an escape or a UTF-8 character split across two of
// them is a fault. After a fault, further calls do nothing.
void ModelTerminal::feed(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size() && fault_.empty()) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b == 0x1B) {
      i = escape(bytes, i);
    } else if (b == '\r') {
      column_ = 0;
      wrapPending_ = false;
      ++i;
    } else if (b == '\n') {
      lineFeed();
      ++i;
    } else if (b == '\b') {
      column_ = std::max(column_ - 1, 0);
      wrapPending_ = false;
      ++i;
    } else if (b < 0x20 || b == 0x7F) {
      fail("control byte", bytes, i);
    } else {
      // The lead byte gives the length. A byte from 80h to BFh cannot start a character and gets
      // 0, which is a fault.
      std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
      if (length == 0 || i + length > bytes.size()) return fail("broken UTF-8", bytes, i);
      // The shift leaves the lead byte's payload bits: 1Fh for two bytes, 0Fh for three, 07h for
      // four. C3h A9h gives 3, then 3 << 6 | 29h = E9h.
      char32_t glyph = length == 1 ? b : b & (0x7F >> length);
      for (std::size_t k = 1; k < length; ++k) {
        unsigned char next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xC0) != 0x80) return fail("broken UTF-8", bytes, i);
        glyph = glyph << 6 | (next & 0x3F);
      }
      // Encoding the glyph again finds forms longer than needed: C1h 81h decodes to 41h, which
      // encodes as one byte. 80h to 9Fh are refused even when well formed, as terminals may take
      // them for controls.
      std::string again;
      appendUtf8(again, glyph);
      if (again != bytes.substr(i, length) || (glyph >= 0x80 && glyph < 0xA0))
        return fail("overlong UTF-8 or a C1 control", bytes, i);
      print(glyph);
      i += length;
    }
  }
}

// Takes the position of the ESC and returns that of the first byte behind the sequence, or the end
// of the bytes when the sequence cannot be read.
std::size_t ModelTerminal::escape(std::string_view bytes, std::size_t at) {
  if (at + 1 >= bytes.size()) {
    fail("unfinished escape", bytes, at);
    return bytes.size();
  }
  char kind = bytes[at + 1];
  if (kind == '7') {
    saved_ = true;
    // The pending wrap is saved with the position: a cursor restored to the last column must still
    // wrap before the next glyph.
    save_ = {row_, column_, wrapPending_, rendition_};
    return at + 2;
  }
  if (kind == '8') {
    if (!saved_) fail("cursor restored that was never saved", bytes, at);
    row_ = save_.row;
    column_ = save_.column;
    wrapPending_ = save_.wrapPending;
    rendition_ = save_.rendition;
    return at + 2;
  }
  if (kind == 'M') {
    reverseIndex();
    return at + 2;
  }
  if (kind != '[') {
    fail("unknown escape", bytes, at);
    return bytes.size();
  }
  std::size_t i = at + 2;
  bool privateMarker = i < bytes.size() && bytes[i] == '?';
  if (privateMarker) ++i;
  // Missing parameters are kept as -1, so that ESC [ ; 5 H gives -1 and 5, and the 5 stays the
  // column.
  std::vector<int> parameters;
  bool inNumber = false;
  for (; i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';'); ++i) {
    if (bytes[i] == ';') {
      if (!inNumber) parameters.push_back(-1);
      inNumber = false;
    } else {
      if (!inNumber) parameters.push_back(0);
      parameters.back() = parameters.back() * 10 + (bytes[i] - '0');
      inNumber = true;
    }
  }
  // A separator at the end has one more missing parameter behind it: "5;" gives 5 and -1.
  if (i > at + 2 && bytes[i - 1] == ';') parameters.push_back(-1);
  if (i >= bytes.size() || bytes[i] < 0x40 || bytes[i] > 0x7E) {
    fail("unfinished or unknown control sequence", bytes, at);
    return bytes.size();
  }
  std::size_t before = fault_.size();
  control(bytes.substr(at, i + 1 - at), bytes[i], privateMarker, parameters);
  // control() knows only the sequence, so its message is wrapped here with the position and the
  // bytes around it. fail() puts the new text together before storing it, so fault_ can be both
  // its argument and its result.
  if (fault_.size() != before) fail(fault_, bytes, at);
  return i + 1;
}

void ModelTerminal::control(std::string_view sequence, char final, bool privateMarker,
                            const std::vector<int>& parameters) {
  // Sets the message only; the caller still has to return.
  auto reject = [&] { fault_ = "control sequence " + visible(sequence) + " not understood"; };
  auto atMost = [&](std::size_t n) {
    if (parameters.size() > n) reject();
    return parameters.size() <= n;
  };
  if (privateMarker) {
    if ((final == 'h' || final == 'l') && parameters == std::vector<int>{25})
      cursorVisible_ = final == 'h';
    else
      reject();
    return;
  }
  switch (final) {
    case 'H':
    case 'f':
      if (!atMost(2)) return;
      // Positions count from one and stop at the edges: row 99 of 25 becomes row 24 here. They are
      // counted from the top of the screen, not of the region.
      row_ = std::min(count(parameters, 0), rows_) - 1;
      column_ = std::min(count(parameters, 1), columns_) - 1;
      wrapPending_ = false;
      return;
    case 'G':
      if (!atMost(1)) return;
      column_ = std::min(count(parameters, 0), columns_) - 1;
      wrapPending_ = false;
      return;
    case 'A':
      if (!atMost(1)) return;
      // The top margin stops a cursor that starts at or below it; one already above the region can
      // go up to row 0.
      row_ = std::max(row_ - count(parameters, 0), row_ >= top_ ? top_ : 0);
      wrapPending_ = false;
      return;
    case 'C':
      if (!atMost(1)) return;
      column_ = std::min(column_ + count(parameters, 0), columns_ - 1);
      wrapPending_ = false;
      return;
    case 'r': {
      if (!atMost(2)) return;
      int top = parameters.size() > 0 && parameters[0] > 0 ? parameters[0] : 1;
      int bottom = parameters.size() > 1 && parameters[1] > 0 ? parameters[1] : rows_;
      // A region needs at least two rows, so equal margins are ignored too. An accepted one sends
      // the cursor to the top left corner of the screen.
      if (top >= bottom || bottom > rows_) return;  // ignored, the cursor staying
      top_ = top - 1;
      bottom_ = bottom - 1;
      row_ = column_ = 0;
      wrapPending_ = false;
      return;
    }
    case 'S':
    case 'T':
      if (!atMost(1)) return;
      // The sign carries the direction: positive moves the lines up, negative down.
      scroll(top_, bottom_, final == 'S' ? count(parameters, 0) : -count(parameters, 0));
      return;
    case '@':
    case 'P': {
      if (!atMost(1)) return;
      int n = std::min(count(parameters, 0), columns_ - column_);
      Cell* line = &cell(row_, 0);
      if (final == '@') {
        // Source and target overlap, so the copy runs from the right. With 80 columns, the cursor
        // in column 10 and n = 3, cells 10 to 76 move to 13 to 79, and the last three are lost.
        std::copy_backward(line + column_, line + columns_ - n, line + columns_);
        std::fill(line + column_, line + column_ + n, erased());
      } else {
        std::copy(line + column_ + n, line + columns_, line + column_);
        std::fill(line + columns_ - n, line + columns_, erased());
      }
      wrapPending_ = false;
      return;
    }
    case 'K':
      if (!(parameters.empty() || parameters == std::vector<int>{0})) return reject();
      // Erases from the cursor's own cell to the end of the row. The end is reckoned from the
      // start of the row because column columns_ is no cell of it.
      std::fill(&cell(row_, column_), &cell(row_, 0) + columns_, erased());
      wrapPending_ = false;
      return;
    case 'J':
      if (parameters != std::vector<int>{2}) return reject();
      // The cursor stays where it is; a writer that wants it at the top must move it.
      std::fill(grid_.begin(), grid_.end(), erased());
      return;
    case 'm':
      if (parameters.empty()) rendition_ = {};
      // Parameters take effect from left to right, so 0;1 ends up bold and 1;0 does not. One that
      // is not understood stops the loop with the earlier ones already applied.
      for (int p : parameters) {
        if (p <= 0)
          rendition_ = {};
        else if (p == 1 || p == 22)
          rendition_.bold = p == 1;
        else if (p == 4 || p == 24)
          rendition_.underline = p == 4;
        else if (p == 5 || p == 25)
          rendition_.blink = p == 5;
        else if (p == 7 || p == 27)
          rendition_.reverse = p == 7;
        else if (p >= 30 && p <= 37)
          rendition_.foreground = p - 30;
        else if (p == 39)
          rendition_.foreground = -1;
        else if (p >= 40 && p <= 47)
          rendition_.background = p - 40;
        else if (p == 49)
          rendition_.background = -1;
        else if (p >= 90 && p <= 97)
          rendition_.foreground = p - 90 + 8;
        else if (p >= 100 && p <= 107)
          rendition_.background = p - 100 + 8;
        else
          return reject();
      }
      return;
    default:
      reject();
  }
}

// A glyph in the last column leaves the cursor there with a wrap pending, and the next glyph makes
// the move. This is how the bottom right cell can be filled without scrolling.
void ModelTerminal::print(char32_t glyph) {
  if (wrapPending_) {
    column_ = 0;
    wrapPending_ = false;
    // The screen scrolls only from the region's last row. Below the region the cursor goes down as
    // far as the last row, stays there and overwrites it.
    if (row_ == bottom_)
      scroll(top_, bottom_, 1);
    else if (row_ < rows_ - 1)
      ++row_;
  }
  cell(row_, column_) = {glyph, rendition_};
  if (column_ == columns_ - 1)
    wrapPending_ = true;
  else
    ++column_;
}

void ModelTerminal::lineFeed() {
  // A terminal without this trait treats a line feed as a carriage return as well.
  if (!traits_.lineFeedKeepsColumn) column_ = 0;
  wrapPending_ = false;
  if (row_ == bottom_)
    scroll(top_, bottom_, 1);
  else if (row_ < rows_ - 1)
    ++row_;
}

void ModelTerminal::reverseIndex() {
  wrapPending_ = false;
  if (row_ == top_)
    scroll(top_, bottom_, -1);
  else if (row_ > 0)
    --row_;
}

// With region 1 to 23 and lines = 3, rows 4 to 23 move to 1 to 20 and rows 21 to 23 are erased.
// Rows are copied starting from the end they move towards, so none is overwritten before it has
// been read. A count above the region's height erases all of it.
void ModelTerminal::scroll(int top, int bottom, int lines) {
  int height = bottom - top + 1, n = std::min(std::abs(lines), height);
  auto copyRow = [&](int to, int from) { std::copy_n(&cell(from, 0), columns_, &cell(to, 0)); };
  auto eraseRow = [&](int r) { std::fill_n(&cell(r, 0), columns_, erased()); };
  if (lines > 0) {
    for (int r = top; r + n <= bottom; ++r)
      copyRow(r, r + n);
    for (int r = bottom - n + 1; r <= bottom; ++r)
      eraseRow(r);
  } else {
    for (int r = bottom; r - n >= top; --r)
      copyRow(r, r - n);
    for (int r = top; r < top + n; ++r)
      eraseRow(r);
  }
}

ModelTerminal::Cell ModelTerminal::erased() const {
  CellStyle style;
  // Without back colour erase, erased cells get the default background whatever colour is set.
  // Bold, underline and reverse are not taken over in either case.
  if (traits_.backColourErase) style.background = rendition_.background;
  return {U' ', style};
}

void ModelTerminal::fail(std::string_view what, std::string_view bytes, std::size_t at) {
  // Shows up to 60 bytes before the fault and 24 from it on, which is usually enough to find the
  // write that caused it.
  std::size_t from = at > 60 ? at - 60 : 0;
  fault_ = std::string(what) + " at byte " + std::to_string(at) + ": ..." +
           visible(bytes.substr(from, at - from)) + " >>> " + visible(bytes.substr(at, 24));
}

std::string ModelTerminal::dump() const {
  std::string out;
  for (int r = 0; r < rows_; ++r) {
    out += std::to_string(r) + (r < 10 ? " |" : "|");
    for (int c = 0; c < columns_; ++c)
      appendUtf8(out, at(r, c).glyph);
    out += "|\n";
  }
  out += "cursor " + std::to_string(row_) + "," + std::to_string(column_) +
         (wrapPending_ ? " wrap pending" : "") + (cursorVisible_ ? "" : " hidden") + ", region " +
         std::to_string(top_) + "-" + std::to_string(bottom_) + "\n";
  return out;
}

// Makes controls readable in messages: ESC becomes \e and a carriage return \x0D. Bytes from 80h
// up pass unchanged, so UTF-8 text stays legible.
std::string ModelTerminal::visible(std::string_view bytes) {
  std::string out;
  for (char ch : bytes) {
    unsigned char b = static_cast<unsigned char>(ch);
    if (b == 0x1B) {
      out += "\\e";
    } else if (b < 0x20 || b == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out;
}

namespace {

// A space without reverse or underline shows nothing but its background, so its foreground, bold
// and blink are dropped and cannot cause a difference.
ScreenWriter::Cell shownLook(const ModelTerminal::Cell& cell) {
  CellStyle style = cell.rendition;
  if (cell.glyph == U' ' && !style.reverse && !style.underline)
    style = CellStyle{.background = style.background};
  return {cell.glyph, style, true};
}

std::string describe(const ScreenWriter::Cell& cell) {
  std::string out = "'";
  appendUtf8(out, cell.glyph);
  const CellStyle& s = cell.style;
  out += "' " + std::to_string(s.foreground) + "/" + std::to_string(s.background) +
         (s.bold ? " bold" : "") + (s.underline ? " underline" : "") +
         (s.reverse ? " reverse" : "") + (s.blink ? " blink" : "");
  return out;
}

// What the terminal shows that the page does not; empty when they agree. Beyond the page
// the terminal keeps its own blank.
}  // namespace

std::string PageDifference(const PageView& page, const ModelTerminal& terminal) {
  if (!terminal.fault().empty()) return terminal.fault();
  const int rows = page.geometry.rows, columns = page.geometry.columns;
  for (int r = 0; r < terminal.rows(); ++r)
    for (int c = 0; c < terminal.columns(); ++c) {
      bool onPage = r < rows && c < columns;
      // Two bytes a cell, the character and then its attribute: with 160 bytes a row, row 1 column
      // 2 is at 164. Memory is read there only for cells on the page.
      std::size_t at = std::size_t(r) * page.geometry.bytesPerRow() + 2 * c;
      ScreenWriter::Cell wanted =
          onPage ? ScreenWriter::lookOf(page.memory[at], page.memory[at + 1], page.depth)
                 : ScreenWriter::Cell{U' ', {}, true};
      ScreenWriter::Cell shown = shownLook(terminal.at(r, c));
      if (!(shown == wanted))
        return "cell " + std::to_string(r) + "," + std::to_string(c) + " shows " + describe(shown) +
               " for " + describe(wanted);
    }
  int row = page.cursorRow, column = page.cursorColumn;
  // A cursor outside the page or the terminal counts as hidden.
  bool visible = page.cursorVisible && row < std::min(rows, terminal.rows()) &&
                 column < std::min(columns, terminal.columns());
  if (terminal.cursorVisible() != visible) return visible ? "cursor hidden" : "cursor shown";
  // A pending wrap is a difference even in the right column, since the next glyph would land on
  // another row. A hidden cursor's position is not compared.
  if (visible && (terminal.row() != row || terminal.column() != column || terminal.wrapPending()))
    return "cursor at " + std::to_string(terminal.row()) + "," + std::to_string(terminal.column()) +
           (terminal.wrapPending() ? " with a wrap pending" : "") + " for " + std::to_string(row) +
           "," + std::to_string(column);
  return "";
}

}  // namespace pc
