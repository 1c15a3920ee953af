// The model terminal of the writer's tests against tmux: the writer's bytes for random
// pages, shown by both, leave the same glyphs, colours and cursor after every present.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/pc/cp437.h"
#include "platform/terminal/screen_writer.h"
#include "tests/e2e/tmux_session.h"
#include "tests/model_terminal.h"
#include "tests/random_page.h"
#include "tests/temp_dir.h"

namespace e2e {
namespace {

// Gives the glyph in quotes, then foreground/background, such as 'A' 11/4; -1 stands for the
// terminal's default colour.
std::string describe(const TmuxCell& cell) {
  return "'" + cell.glyph + "' " + std::to_string(cell.foreground) + "/" +
         std::to_string(cell.background);
}

// Where tmux shows other than the model; empty when they agree. tmux leaves out a row's
// cells past the last one written, erased ones too: of those only the blank is compared.
std::string difference(TmuxSession& tmux, const pc::ModelTerminal& model) {
  auto cells = tmux.cells();
  // Checked before any row is indexed, because the loop below takes its row count from the model.
  if (int(cells.size()) != model.rows())
    return "tmux shows " + std::to_string(cells.size()) + " rows";
  for (int r = 0; r < model.rows(); ++r) {
    const auto& row = cells[std::size_t(r)];
    auto untouched = [](const TmuxCell& cell) {
      return cell.glyph == " " && cell.foreground < 0 && cell.background < 0;
    };
    // Trims from the right to find how far tmux's colours can be relied on. In a 12-column row
    // whose last written or coloured cell is column 7, reported becomes 8, and columns 8 to 11 are
    // compared by glyph alone. A wholly untouched row gives 0.
    int reported = model.columns();
    while (reported > 0 && untouched(row[std::size_t(reported - 1)]))
      --reported;
    for (int c = 0; c < model.columns(); ++c) {
      const pc::ModelTerminal::Cell& cell = model.at(r, c);
      TmuxCell wanted;
      // appendUtf8 adds to the string, so whatever glyph a new TmuxCell starts with has to go
      // first.
      wanted.glyph.clear();
      pc::appendUtf8(wanted.glyph, cell.glyph);
      wanted.foreground = cell.rendition.foreground;
      wanted.background = cell.rendition.background;
      const TmuxCell& shown = row[std::size_t(c)];
      if (shown.glyph != wanted.glyph || (c < reported && (shown.foreground != wanted.foreground ||
                                                           shown.background != wanted.background)))
        return "cell " + std::to_string(r) + "," + std::to_string(c) + " shows " + describe(shown) +
               ", the model " + describe(wanted);
    }
  }
  bool visible = tmux.display("#{cursor_flag}") == "1";
  if (visible != model.cursorVisible())
    return visible ? "tmux shows the cursor" : "tmux hides the cursor";
  auto cursor = tmux.cursor();
  // A hidden cursor's place isn't compared. With a wrap pending, the cursor is past the last
  // column but not yet on the next row, a state the two sides may number differently.
  if (visible && !model.wrapPending() &&
      (cursor.row != model.row() || cursor.column != model.column()))
    return "tmux has the cursor at " + std::to_string(cursor.row) + "," +
           std::to_string(cursor.column);
  return "";
}

// Works in two passes for each case: first the writer's output for all steps is made, fed to the
// model and stored in files, then a shell in tmux plays the files one at a time and each result is
// compared with the model's state at that step.
TEST(ScreenWriterInTmux, ShowsWhatTheModelTerminalShows) {
  struct Case {
    const char* name;
    pc::TerminalTraits traits;
    pc::ColourDepth depth;
    int rows, columns;
    uint32_t seed;
  };
  constexpr int kSteps = 30;
  // Seeds whose presents between them send every sequence the writer has.
  for (const auto& c : {
           Case{"80x25 in sixteen colours, the tty adding a CR to each LF",
                {true, false},
                pc::ColourDepth::Sixteen,
                25,
                80,
                250},
           Case{"80x25 in eight colours, LF going down only",
                {true, true},
                pc::ColourDepth::Eight,
                25,
                80,
                293},
           Case{"a small page, LF going down only",
                {true, true},
                pc::ColourDepth::Sixteen,
                5,
                12,
                4},
       }) {
    SCOPED_TRACE(c.name);
    pc::TempDir dir;
    pc::RandomPage page(c.seed, {c.rows, c.columns, c.depth, false});
    pc::ScreenWriter writer(c.traits, c.rows, c.columns);
    pc::ModelTerminal model(c.traits, c.rows, c.columns);
    std::vector<pc::ModelTerminal> shown;
    std::vector<std::string> sent;
    for (int step = 0; step < kSteps; ++step) {
      // One writer and one model serve all the steps, so a present starts from the screen the
      // earlier ones left. The page changes only at the end of the loop, so step 0 shows the
      // initial page.
      sent.push_back(writer.present(page.take()));
      // Numbering from 10 gives step10 to step39, all two digits, so the shell's alphabetical glob
      // plays them in order; from 0, step10 would come before step2.
      std::ofstream(dir.path() / ("step" + std::to_string(10 + step)), std::ios::binary)
          << sent.back();
      model.feed(sent.back());
      ASSERT_EQ(model.fault(), "");
      // Stores a copy, because the next feed alters the model while the comparison needs its state
      // after this very step.
      shown.push_back(model);
      page.change();
    }

    TmuxSession::Options options;
    options.rows = c.rows;
    options.columns = c.columns;
    // Echo is off so that the Enter sent between steps doesn't move the cursor or scroll the page.
    // With -onlcr the tty passes LF on without adding a CR, as the traits promise the writer. The
    // title is set after the file's bytes, and read then holds the shell until Enter.
    options.command =
        std::string("stty -echo") + (c.traits.lineFeedKeepsColumn ? " -onlcr" : "") +
        "; for f in " + TmuxSession::shellQuote(dir.path().string()) +
        "/step*; do cat \"$f\"; printf '\\033]2;%s\\033\\\\' \"${f##*/}\"; read x; done; sleep 30";
    TmuxSession tmux(options);
    for (int step = 0; step < kSteps; ++step) {
      // The title follows the step's bytes in the same stream, so once tmux reports it, the whole
      // present has been processed and the screen is ready to compare.
      ASSERT_TRUE(tmux.waitForDisplay("#{pane_title}", "step" + std::to_string(10 + step)))
          << step << "\n"
          << tmux.dump();
      EXPECT_EQ(difference(tmux, shown[std::size_t(step)]), "")
          << "present " << step << ": " << pc::ModelTerminal::visible(sent[std::size_t(step)])
          << "\n"
          << tmux.dump() << shown[std::size_t(step)].dump();
      // Releases the shell's read, which lets the next file be shown; sent before the comparison,
      // it could change the screen while it is being read.
      tmux.sendKeys({"Enter"});
    }
  }
}

}  // namespace
}  // namespace e2e
