// Recognising keys: the exit keys first, then both key tables, folding of the later keys,
// the echo of a partly typed sequence, and what unmatched keys do.
#include "core/command_loop.h"

#include <gtest/gtest.h>

#include "core/command_table.h"
#include "core/install_area.h"
#include "core/prompt_line.h"
#include "tests/core_host.h"

namespace core {
namespace {

using State = CoreHost::State;

// A typed sequence: its count byte, then the keys.
std::vector<uint8_t> sequence(std::initializer_list<uint8_t> keys) {
  // One extra byte makes room for the count, so {0x0B, 0x04} becomes 2, 0x0B, 0x04.
  std::vector<uint8_t> s(keys.size() + 1);
  s[0] = uint8_t(keys.size());
  std::copy(keys.begin(), keys.end(), s.begin() + 1);
  return s;
}

// The table holds entries of a count byte and that many keys, ended by a count of 0. The index
// counts entries, not bytes: 0x00, 0x44 is the second entry and gives 1. A typed 'd' (64h) or 'D'
// (44h) after ^K matches 04h, but after a leading 0 the second byte must be equal as it stands.
TEST(MatchKeys, FoldsLaterKeysButNotScanCodes) {
  const uint8_t table[] = {2, 0x0B, 0x04, 2, 0x00, 0x44, 3, 0x11, 0x0B, 0x30, 1, 0x0B, 0};
  struct Case {
    std::vector<uint8_t> typed;
    Match match;
    uint8_t index;
  };
  const Case cases[] = {
      {sequence({0x0B, 0x04}), Match::Full, 0},
      {sequence({0x0B, 'd'}), Match::Full, 0},
      {sequence({0x0B, 'D'}), Match::Full, 0},
      {sequence({0x0B}), Match::Partial, 0},  // an earlier partial hides the later full entry
      {sequence({0x00, 0x44}), Match::Full, 1},
      {sequence({0x00, 0x04}), Match::None, 0},  // 'd' folds, a scan code does not
      {sequence({0x11, 'k', '0'}), Match::Full, 2},
      {sequence({'d', 0x04}), Match::None, 0},  // the first key is compared as typed
  };
  for (const auto& c : cases) {
    auto result = MatchKeys(table, c.typed.data());
    EXPECT_EQ(result.match, c.match) << int(c.typed[1]) << " " << int(c.typed.back());
    // Without a match the index means nothing, so it is left unchecked.
    if (c.match != Match::None) {
      EXPECT_EQ(result.index, c.index);
    }
  }
}

struct ExitCase {
  const char* keys;
  int code;
};

// Each case gets a fresh host, so nothing carries over from the edit before. Whatever the exit
// code, the text must come back unchanged with 1Ah right behind it, at the offset TextLength.
TEST(CommandLoop, ExitKeysAndDoneEndTheEditWithTheirCodes) {
  const ExitCase cases[] = {
      {"^K^D", -1}, {"^KD", -1},  {"^Kd", -1}, {"^K^Q", 0}, {"^Kq", 0},
      {"^KQ", 0},   {"<F10>", 1}, {"^Ks", 2},  {"^K^S", 2},
  };
  for (const auto& c : cases) {
    CoreHost host("text\r\n");
    ASSERT_EQ(host.edit(c.keys), State::Finished) << c.keys;
    EXPECT_EQ(host.exitCode(), c.code) << c.keys;
    EXPECT_EQ(host.text(), "text\r\n");
    EXPECT_EQ(host.control.TextStart.address()[host.control.TextLength], 0x1A);
  }
}

// A lone 0 count is an empty exit list. ^KQ and F10, which end the edit in the test above, now
// leave it waiting, while ^KD still ends it with -1 and so doesn't depend on that list.
TEST(CommandLoop, WithoutExitKeysOnlyDoneLeaves) {
  static const uint8_t none[] = {0};
  CoreHost host("text");
  host.control.ExitKeys = none;
  ASSERT_EQ(host.edit("^KQ<F10>"), State::Paused);
  ASSERT_EQ(host.type("^KD"), State::Finished);
  EXPECT_EQ(host.exitCode(), -1);
}

// The half-typed sequence survives the pause: the x of the second call is taken as the key after
// ^K. It matches nothing, and neither key gets into the text.
TEST(CommandLoop, APartlyTypedSequenceIsEchoedAndWipedAfterwards) {
  CoreHost host("text");
  ASSERT_EQ(host.edit("^K"), State::Paused);
  EXPECT_EQ(host.row(0).substr(0, 6), "^K    ");
  EXPECT_EQ(host.attribute(0, 0), 0x1E) << "the echo is in colour 1";
  ASSERT_EQ(host.type("x"), State::Paused);
  EXPECT_EQ(host.row(0).substr(0, 4), "    ")
      << "an unmatched sequence is dropped and its echo wiped";
  EXPECT_EQ(host.trimmed(1), "text");
  ASSERT_EQ(host.type("<F2>"), State::Paused);
  EXPECT_EQ(host.row(0).substr(0, 4), "    ") << "a scan code already waits, so nothing is echoed";
}

TEST(CommandLoop, HighBytesAreTextAndPrintableKeysNeverReachTheTables) {
  CoreHost host("");
  // The literal is split because a hex escape takes in every hex digit that follows, so "\x87a"
  // would be read as one escape.
  host.edit(
      "\xC3\x87"
      "a");  // Ç is 80h
  ASSERT_EQ(host.type("^KD"), State::Finished);
  EXPECT_EQ(host.text(),
            "\x80"
            "a");
}

TEST(CommandLoop, ExitKeyInsideAPromptLeavesAtOnceAndTheNextEditDrawsNormally) {
  CoreHost host("first\r\nsecond\r\n");
  // The prompt waits for input inside the command, so the host pauses there and the next keys go
  // to the prompt. "ab" therefore never reaches the text, and ^Kq ends the whole edit, not just
  // the prompt.
  ASSERT_EQ(host.command([] { PromptInput(wa().FindText); }), State::Paused);
  ASSERT_EQ(host.type("ab^Kq"), State::Finished);
  EXPECT_EQ(host.exitCode(), 0);
  EXPECT_EQ(host.text(), "first\r\nsecond\r\n");
  // The same host is used again on purpose: anything left over from the abandoned prompt would
  // show in row 0 in place of the status line.
  ASSERT_EQ(host.edit(), State::Paused);
  EXPECT_EQ(host.trimmed(1), "first");
  EXPECT_EQ(host.row(0).substr(6, 5), "Line ");
}

}  // namespace
}  // namespace core
