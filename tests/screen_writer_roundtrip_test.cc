// The terminal writer against a model terminal: after every present of seeded random
// pages, the terminal shows the page cell for cell, with the cursor where the BIOS has it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "platform/terminal/screen_writer.h"
#include "tests/model_terminal.h"
#include "tests/random_page.h"

namespace pc {
namespace {

struct Sizes {
  int pageRows, pageColumns, terminalRows, terminalColumns;
};

// One seed's run: its own depth, terminal traits and number of presents, and a terminal
// that may change size on the way.
void run(uint32_t seed, Sizes sizes, bool resizes) {
  // A generator apart from the page's own, so choices made here do not move the page's sequence of
  // changes.
  std::mt19937 pick(seed);
  constexpr ColourDepth kDepths[] = {ColourDepth::None, ColourDepth::Eight, ColourDepth::Sixteen};
  TerminalTraits traits{.backColourErase = pick() % 4 != 0, .lineFeedKeepsColumn = pick() % 2 == 0};
  RandomPage page(seed, {sizes.pageRows, sizes.pageColumns, kDepths[pick() % 3]});
  ScreenWriter writer(traits, sizes.terminalRows, sizes.terminalColumns);
  ModelTerminal terminal(traits, sizes.terminalRows, sizes.terminalColumns);
  // A 25 by 80 page gets 12 presents; the small pages, at most 6 by 12, get 40.
  int presents = sizes.pageRows * sizes.pageColumns > 400 ? 12 : 40;
  for (int step = 0; step < presents; ++step) {
    if (resizes && step == presents / 2) {
      // One less to one more than the page, and at least 1. Writer and terminal must change
      // together, before the next present.
      int rows = std::max(1, sizes.pageRows - 1 + int(pick() % 3));
      int columns = std::max(1, sizes.pageColumns - 1 + int(pick() % 3));
      writer.resize(rows, columns);
      terminal.resize(rows, columns);
    }
    if (pick() % 16 == 0) page.setDepth(kDepths[pick() % 3]);
    // take() hands the scrolls over once, so this one view must serve both the writer and the
    // comparison, and change() waits until both are done.
    PageView view = page.take();
    std::string bytes = writer.present(view);
    terminal.feed(bytes);
    std::string fault = PageDifference(view, terminal);
    ASSERT_EQ(fault, "") << "seed " << seed << ", present " << step << ", depth "
                         << int(page.depth()) << ", bce " << traits.backColourErase
                         << ", LF keeps column " << traits.lineFeedKeepsColumn
                         << "\nsent: " << ModelTerminal::visible(bytes) << "\n"
                         << terminal.dump();
    page.change();
  }
}

constexpr uint32_t kSeeds = 40;

TEST(ScreenWriterRoundTrip, SmallPagesOnATerminalOfTheirSize) {
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    // Seed 1 gives 3 rows and 10 columns. Both depend on seed % 10 alone, so the 40 seeds give ten
    // sizes, four times each.
    int rows = 2 + int(seed % 5), columns = 3 + int(seed * 7 % 10);
    run(seed, {rows, columns, rows, columns}, false);
  }
}

TEST(ScreenWriterRoundTrip, FullPagesOnATerminalOfTheirSize) {
  for (uint32_t seed = 1; seed <= kSeeds / 4; ++seed)
    run(1000 + seed, {25, 80, 25, 80}, false);
}

TEST(ScreenWriterRoundTrip, TerminalsSmallerOrLargerThanThePage) {
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    int rows = 2 + int(seed % 5), columns = 3 + int(seed * 7 % 10);
    // seed % 3 and seed / 3 % 3 run through all nine pairs of one less, equal and one more. Seed 1
    // has a page of 3 by 10 and a terminal of 3 by 9.
    int terminalRows = std::max(1, rows + int(seed % 3) - 1);
    int terminalColumns = std::max(1, columns + int(seed / 3 % 3) - 1);
    run(2000 + seed, {rows, columns, terminalRows, terminalColumns}, false);
  }
  // Fixed pairs: smaller both ways, a 40-column page on 80 columns, larger both ways.
  run(2997, {25, 80, 24, 79}, false);
  run(2998, {25, 40, 25, 80}, false);
  run(2999, {25, 80, 30, 100}, false);
}

TEST(ScreenWriterRoundTrip, TerminalResizedOnTheWay) {
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    int rows = 2 + int(seed % 5), columns = 3 + int(seed * 7 % 10);
    // The terminal starts at the page's size and changes at step 20 of 40.
    run(3000 + seed, {rows, columns, rows, columns}, true);
  }
  run(3999, {25, 80, 25, 80}, true);
}

}  // namespace
}  // namespace pc
