// The bytes that bring a terminal from what it shows to the PC's visible page: a grid of
// what the terminal holds, compared with screen memory, and the cheapest sequences for
// what differs (scrolls repeated, insertions and deletions inside a row, erased tails).
#pragma once
#include <cstdint>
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

 private:
  // Where the terminal's cursor stands and what is in force there: all that one way of
  // sending a present differs in from another, since every way ends with the page shown.
  struct Pen {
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
  struct Target {
    Cell look;        // to compare
    CellStyle style;  // to draw with
  };
  // A row of the page as it must look, and where its tail of equal cells begins.
  struct RowTargets {
    const Target* cells;
    int tail;
  };

  // What one present works from: the page, and the pen (and bytes) after the repaint a
  // fresh terminal needs.
  struct Frame {
    const PageView& page;
    Pen start;
    std::string head;
    bool replayed;  // the recorded scrolls are sent before the rows
    int cursorRow, cursorColumn;
    bool visible;  // the cursor is shown, on a cell of the terminal
  };
  // One way of sending a present: its bytes and the pen they leave.
  struct Candidate {
    std::string out;
    Pen end;
  };
  // Where the status row (row 0) is written among the others.
  enum class StatusOrder { First, Last, Apart };

  // The page's row as it must look, worked out the first time this present asks.
  RowTargets targetsOf(const PageView& page, int row);
  // The scrolls, then the rows; the status row as the order says (Apart: not at all).
  void draw(std::string& out, Pen& s, const Frame& f, StatusOrder order);
  // The rows top to bottom, then the cursor moved to its place.
  Candidate straight(const Frame& f);
  // The cursor saved when the drawing passes its place and restored at the end, with the
  // rendition in force there; none when the drawing never passes it.
  std::optional<Candidate> savedOnTheWay(const Frame& f, StatusOrder order);
  // The other rows, the cursor placed, then the status row written from a saved cursor.
  Candidate statusFromSavedCursor(const Frame& f);

  void repaint(std::string& out, Pen& s, const PageView& page);
  // Sends a scroll; with `shown`, also moves the cells it holds as the terminal does.
  void replay(std::string& out, Pen& s, const ScrollRecord& scroll, const PageView& page,
              Cell* shown) const;
  // The row as written before from the same pen in this present, or afresh.
  void writeRow(std::string& out, Pen& s, const PageView& page, int row);
  void writeRowAfresh(std::string& out, Pen& s, const PageView& page, int row);
  // The cells of `wanted` that differ from `shown`, from `from` on; writes nothing to `shown`.
  void writeCells(std::string& out, Pen& s, const Cell* shown, RowTargets wanted, int row, int from,
                  bool mayErase) const;
  void moveTo(std::string& out, Pen& s, int row, int column) const;
  void setStyle(std::string& out, Pen& s, const CellStyle& style) const;
  void put(std::string& out, Pen& s, const Target& target) const;
  void markIfThere(std::string& out, Pen& s) const;
  void eraseLine(std::string& out, Pen& s, const Target& blank, int row, int column) const;
  std::string horizontal(int from, int to) const;
  std::optional<Cell> erased(const Pen& s) const;
  bool fits(const Pen& s, const Target& target) const;
  Cell* shownRow(int row) { return shown_.data() + std::size_t(row) * std::size_t(shownColumns_); }

  TerminalTraits traits_;
  int rows_, columns_;                    // the terminal
  int shownRows_ = 0, shownColumns_ = 0;  // the part of the page that fits it
  bool fresh_ = true;                     // nothing known of what it shows
  std::vector<Cell> shown_;               // what the terminal holds, shownRows_ x shownColumns_
  Pen pen_;
  // What writing a row from a pen sent and left it as: the ways of sending a present
  // mostly reach a row with the same pen.
  struct RowWritten {
    Pen entry;
    std::string out;
    Pen exit;
  };
  std::vector<std::vector<RowWritten>> written_;  // by row, for this present
  std::vector<Target> pageTargets_;  // this present's rows as they must look, once asked for
  std::vector<int> targetTails_;     // by row, the tail targetsOf found; -1 before it is asked
  std::vector<Cell> shifted_;        // a shown row with a cell inserted or deleted
  bool cursorShown_ = true;
};

}  // namespace pc
