#include "core/screen_size.h"

#include <algorithm>

#include "core/console_services.h"
#include "core/display.h"
#include "core/work_area.h"
#include "platform/pc/pc.h"

namespace core {
namespace {

// The host's rows of the old screen, by their old row, kept while the mode is set.
struct SavedRows {
  Cell cells[pc::kMostRows][80];
  int columns[pc::kMostRows];
};

// The screen's last row is read and written on to 80 cells: in 40 columns a host's
// 80-character bottom line runs on into the memory behind the page, and so comes back
// whole at 80 columns.
void readRow(int row, int lastRow, SavedRows& saved) {
  const WorkArea& w = wa();
  const auto& screen = pc::machine().screen;
  int columns = saved.columns[row] = row == lastRow ? 80 : w.BytesPerRow / 2;
  for (int c = 0; c < columns; ++c) {
    auto offset = uint16_t(row * w.BytesPerRow + 2 * c);
    saved.cells[row][c] = {screen.at(w.VideoSegment, offset),
                           screen.at(w.VideoSegment, uint16_t(offset + 1))};
  }
}

// Cut to the screen's columns, or widened with blanks in the colour of the row's end.
void writeRow(int row, int lastRow, const SavedRows& saved, int from) {
  const WorkArea& w = wa();
  auto& screen = pc::machine().screen;
  const Cell* cells = saved.cells[from];
  int columns = saved.columns[from];
  for (int c = 0; c < (row == lastRow ? 80 : w.BytesPerRow / 2); ++c) {
    Cell cell = c < columns ? cells[c] : Cell{' ', cells[columns - 1].attribute};
    auto offset = uint16_t(row * w.BytesPerRow + 2 * c);
    screen.at(w.VideoSegment, offset) = cell.character;
    screen.at(w.VideoSegment, uint16_t(offset + 1)) = cell.attribute;
  }
}

// Moves a window's bottom row by the change in screen rows, keeping it on the screen.
uint8_t movedBottom(int bottom, int top, int oldRows, int newRows) {
  return uint8_t(std::clamp(bottom + newRows - oldRows, std::min(top, newRows - 1), newRows - 1));
}

}  // namespace

void FollowScreenSize() {
  WorkArea& w = wa();
  auto& video = pc::machine().video;
  ControlBlock& cb = w.Control;
  int oldRows = w.ScreenRows, newRows = video.rows();

  // The host's rows, above the window and below it, before a mode set can clear them.
  SavedRows saved;
  int oldTop = std::min<int>(cb.WindowTop, oldRows), oldBottom = cb.WindowBottom;
  for (int r = 0; r < oldRows; ++r)
    if (r < oldTop || r > oldBottom) readRow(r, oldRows - 1, saved);

  w.ConsoleWindow = w.SavedConsoleWindow;
  w.ConsoleWindow.bottom =
      movedBottom(w.ConsoleWindow.bottom, w.ConsoleWindow.top, oldRows, newRows);
  if (w.Display.VideoMode == 0xFF && video.displayMode() != w.DisplayModeSeen)
    video.setMode(video.displayMode());
  VideoSetUp();
  SetScreenGeometry();
  // Two text rows at least, so that the cursor has a row.
  cb.WindowBottom = movedBottom(cb.WindowBottom, cb.WindowTop + 2, oldRows, newRows);
  cb.WindowTop = uint8_t(std::min(cb.WindowTop, uint8_t(cb.WindowBottom - 2)));
  SetEditWindow();

  for (int r = 0; r < std::min<int>(oldTop, cb.WindowTop); ++r)
    writeRow(r, newRows - 1, saved, r);
  for (int k = 0; oldRows - 1 - k > oldBottom && newRows - 1 - k > cb.WindowBottom; ++k)
    writeRow(newRows - 1 - k, newRows - 1, saved, oldRows - 1 - k);

  w.StatusDrawn = false;
  w.EchoWidth = 0;
  w.LineStepFlag = false;
  MarkAllPending();
  ShowCursorLine();
  ShowCursorColumn();
  RedrawAll();
}

}  // namespace core
