// The bytes that bring a terminal from what it shows to the PC's visible page: a grid of
// what the terminal holds, compared with screen memory, and the cheapest sequences for
// what differs (scrolls repeated, insertions and deletions inside a row, erased tails).
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/attribute_colours.h"
#include "platform/pc/screen_memory.h"
#include "platform/pc/video_bios.h"

namespace pc {

struct TerminalTraits {
  bool backColourErase = true;      // erased cells take the current background
  bool lineFeedKeepsColumn = true;  // LF goes down only: no CR added by the tty
};

// What a present() shows: the page as screen memory holds it and the BIOS cursor.
struct PageView {
  TextGeometry geometry;
  std::span<const uint8_t> memory;  // character and attribute per cell, row after row
  ColourDepth depth;
  int cursorRow = 0, cursorColumn = 0;
  bool cursorVisible = true;
  RecordedScrolls scrolls;  // done to the page since the last present
};

class ScreenWriter {
 public:
  // The terminal freshly taken over: contents unknown, cursor visible.
  ScreenWriter(TerminalTraits traits, int rows, int columns);

  // The terminal's new size; the next present() paints it all afresh.
  void resize(int rows, int columns);
  // The bytes to send, after which the terminal shows the page.
  std::string present(const PageView& page);
  // The bytes that give the terminal back: whole-screen scrolling, normal rendition, a
  // visible cursor.
  static std::string_view leave();

  // A cell as it looks: a blank shows its background only, unless reversed or underlined.
  struct Cell {
    char32_t glyph = 0;
    CellStyle style;
    bool known = false;
    friend bool operator==(const Cell&, const Cell&) = default;
  };
  // How a cell of screen memory is meant to look on the terminal.
  static Cell lookOf(uint8_t character, uint8_t attribute, ColourDepth depth);

  // The shown cells, row by row. Copies of a state share their rows until one writes to a
  // row, so trying several ways of sending a change copies only the rows it changes.
  class Grid {
   public:
    void assign(int rows, int columns) {
      rows_.clear();
      for (int r = 0; r < rows; ++r)
        rows_.push_back(std::make_shared<std::vector<Cell>>(std::size_t(columns)));
    }
    const Cell* row(int r) const { return rows_[std::size_t(r)]->data(); }
    Cell* writableRow(int r) {
      auto& shared = rows_[std::size_t(r)];
      if (shared.use_count() > 1) shared = std::make_shared<std::vector<Cell>>(*shared);
      return shared->data();
    }
    void fill(const Cell& cell) {
      for (int r = 0; r < int(rows_.size()); ++r)
        std::fill_n(writableRow(r), rows_[std::size_t(r)]->size(), cell);
    }

   private:
    std::vector<std::shared_ptr<std::vector<Cell>>> rows_;
  };
  // What the terminal is known to hold and where it stands.
  struct State {
    Grid grid;                     // shownRows x shownColumns
    int row = -1, column = -1;     // -1 unknown; column == columns while a wrap is pending
    std::optional<CellStyle> sgr;  // rendition in force
    int top = -1, bottom = -1;     // scroll region; -1 unknown
    // Where the cursor is to be saved: a NUL in the output stands for the save once placed.
    struct Mark {
      int row, column;
      bool placed = false;
      std::optional<CellStyle> sgr;  // in force at the save
    };
    std::optional<Mark> mark;
  };

 private:
  struct Target {
    Cell look;        // to compare
    CellStyle style;  // to draw with
  };

  // What one present works from: the page, its cells as they must look, and the state
  // (and bytes) after the repaint a fresh terminal needs.
  struct Frame {
    const PageView& page;
    std::vector<Target> targets;
    State start;
    std::string head;
    bool replayed;  // the recorded scrolls are sent before the rows
    int cursorRow, cursorColumn;
    bool visible;  // the cursor is shown, on a cell of the terminal
  };
  // One way of sending a present: its bytes and the state they leave.
  struct Candidate {
    std::string out;
    State end;
  };
  // Where the status row (row 0) is written among the others.
  enum class StatusOrder { First, Last, Apart };

  std::vector<Target> targetsOf(const PageView& page) const;
  // The scrolls, then the rows; the status row as the order says (Apart: not at all).
  void draw(std::string& out, State& s, const Frame& f, StatusOrder order) const;
  // The rows top to bottom, then the cursor moved to its place.
  Candidate straight(const Frame& f) const;
  // The cursor saved when the drawing passes its place and restored at the end, with the
  // rendition in force there; none when the drawing never passes it.
  std::optional<Candidate> savedOnTheWay(const Frame& f, StatusOrder order) const;
  // The other rows, the cursor placed, then the status row written from a saved cursor.
  Candidate statusFromSavedCursor(const Frame& f) const;

  void repaint(std::string& out, State& s, const std::vector<Target>& page) const;
  void replay(std::string& out, State& s, const ScrollRecord& scroll, const PageView& page) const;
  void writeRow(std::string& out, State& s, const std::vector<Target>& page, int row) const;
  void writeCells(std::string& out, State& s, const std::vector<Target>& page, int row, int from,
                  bool mayErase) const;
  void moveTo(std::string& out, State& s, int row, int column) const;
  void setStyle(std::string& out, State& s, const CellStyle& style) const;
  void put(std::string& out, State& s, const Target& target, int row) const;
  void markIfThere(std::string& out, State& s) const;
  void eraseLine(std::string& out, State& s, const std::vector<Target>& page, int row,
                 int column) const;
  std::string horizontal(int from, int to) const;
  std::optional<Cell> erased(const State& s) const;
  bool fits(const State& s, const Target& target) const;
  Cell& at(State& s, int row, int column) const { return s.grid.writableRow(row)[column]; }
  const Cell& look(const State& s, int row, int column) const { return s.grid.row(row)[column]; }

  TerminalTraits traits_;
  int rows_, columns_;                    // the terminal
  int shownRows_ = 0, shownColumns_ = 0;  // the part of the page that fits it
  bool fresh_ = true;                     // nothing known of what it shows
  State state_;
  bool cursorShown_ = true;
};

}  // namespace pc
