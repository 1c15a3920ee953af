// A replacement without a question owes the rows it walks past instead of drawing them,
// and moves along a line it has just loaded without loading it again; on random texts,
// patterns, views and keys typed meanwhile it ends with the same text, positions and
// screen as the plain run that draws every row it walks and loads every line it visits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/find_replace.h"
#include "core/work_area.h"
#include "tests/core_host.h"
#include "tests/dice.h"

namespace core {
namespace {

using State = CoreHost::State;

// Lines of words over a small alphabet, so that short patterns occur often; now and then
// a tab, an empty line or a line longer than the window.
std::string randomText(Dice& dice) {
  static const std::vector<std::string> kWords = {"a", "ab", "ba", "aab", "cab", "x", "\t", "bb"};
  std::string text;
  int lines = 1 + dice.below(120);
  for (int l = 0; l < lines; ++l) {
    int words = dice.below(4) == 0 ? dice.below(2) : 1 + dice.below(dice.below(8) == 0 ? 60 : 14);
    for (int i = 0; i < words; ++i)
      text += (i ? " " : "") + dice.pick(kWords);
    text += "\r\n";
  }
  return text;
}

// Everything a plain and an owing run must agree on once the command is over.
struct Outcome {
  std::string text;
  std::vector<Position> positions;
  std::vector<uint16_t> view;
  std::vector<std::string> rows;
  std::vector<uint8_t> attributes;
};

// A key typed in the middle of the run: the first time the core looks for one once the
// search has come as far as `offset` into the text. Both runs look there at the same step.
struct TypedDuring {
  uint16_t offset = 0;
  std::string keys;  // none: nothing typed
};

Outcome run(bool shortcuts, const std::string& text, const std::string& keys, uint8_t mode,
            uint16_t workAreaSize, uint16_t blockBegin, uint16_t blockEnd, bool blockShown,
            const TypedDuring& typed = {}) {
  AllowReplaceShortcuts(shortcuts);
  CoreHost host(text, mode, workAreaSize);
  host.control.BlockBegin = blockBegin;
  host.control.BlockEnd = blockEnd;
  if (blockShown) host.control.ModeFlags |= kBlockShown;
  if (!typed.keys.empty())
    host.backend().typeAheadOnLook(
        [offset = typed.offset] {
          WorkArea& w = wa();
          return w.SearchPosition >= w.textStart() + offset && offset > 0;
        },
        typed.keys);
  Outcome o;
  EXPECT_EQ(host.edit(keys), State::Paused);
  WorkArea& w = wa();
  o.text = CoreHost::coreText();
  ForEachTrackedPosition(w, [&](Position& p) { o.positions.push_back(p); });
  o.view = {w.CursorRow,  w.CursorScreenColumn,  w.LeftColumn,     uint16_t(w.CursorColumn.index()),
            w.PendingRow, w.Control.ChangeFlags, w.SelectedColour, w.CurrentAttribute};
  for (int r = 0; r < 25; ++r) {
    o.rows.push_back(host.row(r));
    for (int c = 0; c < (mode == 1 ? 40 : 80); ++c)
      o.attributes.push_back(host.attribute(r, c));
  }
  AllowReplaceShortcuts(true);
  return o;
}

TEST(ReplaceShortcuts, EndLikeThePlainRun) {
  // Some across a line end, so that the cursor after one stands on the next line.
  static const std::vector<std::string> kPatterns = {
      "a", "ab", "ba", "b", "a b", "bb", "x", "<C-P><C-M><C-P><C-J>", "b<C-P><C-M><C-P><C-J>a"};
  static const std::vector<std::string> kReplacements = {
      "",
      "bb",
      "a",
      "xyz",
      "aa",
      "<C-P><C-M><C-P><C-J>",
      "<C-P><C-M><C-P><C-J>x<C-P><C-M><C-P><C-J>"};
  static const std::vector<std::string> kOptions = {"GN", "NG", "GNU", "GNW", "GNB",
                                                    "N3", "LN", "N",   "GNS"};
  static const std::vector<std::string> kTypedDuring = {"<Right>", "x", "<Down><Down>", "<C-PgUp>",
                                                        "<Left><BS>"};
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    Dice dice(seed);
    std::string text = randomText(dice);
    std::string pattern = dice.pick(kPatterns);
    std::string replacement = dice.pick(kReplacements);
    std::string options = dice.pick(kOptions);
    // Somewhere in the text first, so the view has to follow from there.
    std::string moves;
    for (int i = dice.below(30); i > 0; --i)
      moves += "<Down>";
    for (int i = dice.below(12); i > 0; --i)
      moves += "<Right>";
    std::string keys =
        moves + "^Q^A" + pattern + "<Enter>" + replacement + "<Enter>" + options + "<Enter>";
    uint16_t size = uint16_t(text.size());
    uint16_t begin = uint16_t(dice.below(size + 1)), end = uint16_t(dice.below(size + 1));
    if (begin > end) std::swap(begin, end);
    bool shown = dice.below(2) == 0;
    uint8_t mode = dice.below(4) == 0 ? 1 : 3;
    // Now and then so little room that the low-space warning or "Out of space" comes
    // in the middle of the run, where the rows owed must be shown.
    uint16_t workArea =
        dice.below(3) == 0 ? uint16_t(size + 1526 + 2 + dice.below(700)) : uint16_t(0xFFE0);
    // Now and then a key typed while the run goes on, handled once it is over.
    TypedDuring typed;
    if (dice.below(3) == 0) typed = {uint16_t(dice.below(size + 1)), dice.pick(kTypedDuring)};
    Outcome plain = run(false, text, keys, mode, workArea, begin, end, shown, typed);
    Outcome fast = run(true, text, keys, mode, workArea, begin, end, shown, typed);
    std::string what = "seed " + std::to_string(seed) + ": " + keys;
    if (!typed.keys.empty())
      what += ", " + typed.keys + " typed at offset " + std::to_string(typed.offset);
    EXPECT_EQ(fast.text, plain.text) << what;
    EXPECT_EQ(fast.positions, plain.positions) << what;
    EXPECT_EQ(fast.view, plain.view) << what;
    EXPECT_EQ(fast.rows, plain.rows) << what;
    EXPECT_EQ(fast.attributes, plain.attributes) << what;
  }
}

}  // namespace
}  // namespace core
