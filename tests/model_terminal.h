// A terminal for tests: the sequences the screen writer sends, taken as xterm takes them,
// on a grid of glyphs and renditions; any other byte or sequence is recorded as a fault.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/attribute_colours.h"
#include "platform/terminal/screen_writer.h"

namespace pc {

class ModelTerminal {
 public:
  struct Cell {
    char32_t glyph;
    CellStyle rendition;  // never hidden
    friend bool operator==(const Cell&, const Cell&) = default;
  };

  // A terminal taken over as it was left: cells, rendition, scroll region and cursor hold
  // leftovers nothing may count on; the cursor is visible.
  ModelTerminal(TerminalTraits traits, int rows, int columns);

  // A new size: leftovers everywhere again, the region the whole screen, the cursor kept inside.
  void resize(int rows, int columns);
  void feed(std::string_view bytes);
  // The first byte or sequence not understood, with what came before it; empty when none.
  const std::string& fault() const { return fault_; }

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  const Cell& at(int row, int column) const { return grid_[std::size_t(row) * columns_ + column]; }
  int row() const { return row_; }
  int column() const { return column_; }
  bool wrapPending() const { return wrapPending_; }
  bool cursorVisible() const { return cursorVisible_; }
  // The rows as text and the cursor, for failure messages.
  std::string dump() const;

  // A sequence with its control bytes spelt out, for failure messages.
  static std::string visible(std::string_view bytes);

 private:
  struct Saved {
    int row, column;
    bool wrapPending;
    CellStyle rendition;
  };

  std::size_t escape(std::string_view bytes, std::size_t at);
  void control(std::string_view sequence, char final, bool privateMarker,
               const std::vector<int>& parameters);
  void print(char32_t glyph);
  void lineFeed();
  void reverseIndex();
  void scroll(int top, int bottom, int lines);  // up when positive
  Cell erased() const;
  Cell& cell(int row, int column) { return grid_[std::size_t(row) * columns_ + column]; }
  void fail(std::string_view what, std::string_view bytes, std::size_t at);

  TerminalTraits traits_;
  int rows_ = 0, columns_ = 0;
  std::vector<Cell> grid_;
  int row_ = 0, column_ = 0;
  bool wrapPending_ = false;  // the last column written: the next glyph goes to the next line
  CellStyle rendition_;
  int top_ = 0, bottom_ = 0;
  bool cursorVisible_ = true;
  bool saved_ = false;
  Saved save_{};
  std::string fault_;
};

// What the terminal shows that the page does not, or its fault; empty when they agree.
// Beyond the page the terminal keeps its own blank; the cursor counts where it is shown.
std::string PageDifference(const PageView& page, const ModelTerminal& terminal);

}  // namespace pc
