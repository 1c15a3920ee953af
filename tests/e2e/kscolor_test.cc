// KSCOLOR in a real terminal: where the chart lands, its colours, where the shell goes
// on, and the same chart without colours and through a pipe.
#include <gtest/gtest.h>

#include "tests/e2e/tmux_session.h"

namespace e2e {
namespace {

// KSCOLOR, then "DONE" where the next output goes, in a pane that stays open.
TmuxSession::Options kscolorThenDone(std::string_view pipe = {},
                                     std::vector<std::string> environment = {}) {
  TmuxSession::Options options;
  options.command = TmuxSession::shellQuote(KESTREL_BUILD_DIR "/kscolor") + std::string(pipe) +
                    "; echo DONE; sleep 30";
  options.environment = std::move(environment);
  return options;
}

std::string chartRow(int row) {
  std::string text;
  for (int j = 0; j < 16; ++j) {
    std::string number = std::to_string(16 * row + j);
    text += std::string(4 - number.size(), ' ') + number;
  }
  return text;
}

void expectChartAndDone(TmuxSession& tmux) {
  ASSERT_TRUE(tmux.waitFor("DONE")) << tmux.dump();
  auto screen = tmux.screen();
  ASSERT_EQ(screen.size(), 25u) << tmux.dump();
  EXPECT_EQ(screen[0], std::string(19, ' ') + "*** KESTREL Set color ***");
  EXPECT_EQ(screen[1], "");
  for (int r = 0; r < 16; ++r)
    EXPECT_EQ(screen[2 + r], chartRow(r)) << "chart row " << r;
  EXPECT_EQ(screen[18], "");
  EXPECT_EQ(screen[19], "DONE") << tmux.dump();
}

struct Colours {
  int value, foreground, background;  // xterm numbers, in ANSI order: 1 red, 4 blue
};

TEST(Kscolor, ChartInColoursAndTheShellGoesOnAtRow20) {
  TmuxSession tmux(kscolorThenDone());
  ASSERT_NO_FATAL_FAILURE(expectChartAndDone(tmux));
  auto cells = tmux.cells();
  // 1Eh yellow on blue, 88h dark grey on the blink bit's bright black, 4Ch bright red on red.
  for (auto c : {Colours{0, 0, 0}, Colours{30, 11, 4}, Colours{0x4C, 9, 1}, Colours{136, 8, 8},
                 Colours{255, 15, 15}}) {
    int row = 2 + c.value / 16, first = 4 * (c.value % 16);
    for (int column = first; column < first + 4; ++column) {
      EXPECT_EQ(cells[row][column].foreground, c.foreground)
          << "value " << c.value << " column " << column;
      EXPECT_EQ(cells[row][column].background, c.background)
          << "value " << c.value << " column " << column;
    }
  }
  EXPECT_EQ(cells[3][58].glyph, "3");
  EXPECT_EQ(cells[0][19].foreground, 15) << "the title is white";
  EXPECT_EQ(cells[0][19].background, 0);
  EXPECT_EQ(cells[0][0].background, 0) << "the clear paints the screen black";
  EXPECT_EQ(cells[19][0].foreground, -1) << "colours are reset for the shell";
  EXPECT_EQ(cells[19][0].background, -1);
}

TEST(Kscolor, NoColorKeepsTheLayout) {
  TmuxSession tmux(kscolorThenDone({}, {"NO_COLOR=1"}));
  ASSERT_NO_FATAL_FAILURE(expectChartAndDone(tmux));
  auto cells = tmux.cells();
  for (int row : {0, 3, 17})
    for (const TmuxCell& cell : cells[row]) {
      EXPECT_EQ(cell.foreground, -1) << "row " << row;
      EXPECT_EQ(cell.background, -1) << "row " << row;
    }
}

TEST(Kscolor, PipeGetsThePlainChart) {
  TmuxSession tmux(kscolorThenDone(" | cat"));
  ASSERT_NO_FATAL_FAILURE(expectChartAndDone(tmux));
  EXPECT_EQ(tmux.cells()[10][33].background, -1) << "no colours through a pipe";
}

}  // namespace
}  // namespace e2e
