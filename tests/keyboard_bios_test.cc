// The keyboard buffer, and keys written as text.
#include "platform/pc/keyboard_bios.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"
#include "platform/pc/key_names.h"

namespace pc {
namespace {

TEST(KeyboardBios, StatusLeavesTheKeyAndReadTakesIt) {
  HeadlessPc machine;
  auto& kb = machine.pc().keyboard;
  EXPECT_FALSE(kb.status());
  // typeAhead reads the same notation as parseKeys, so this queues two keys: the letter a and one
  // Up arrow, scan code 48h.
  machine.backend().typeAhead("a<Up>");
  // An assertion that ends the test, because the next line dereferences the status, which holds no
  // key when the buffer is empty.
  ASSERT_TRUE(kb.status());
  EXPECT_EQ(*kb.status(), KeyWord::ascii('a'));
  EXPECT_EQ(kb.read(), KeyWord::ascii('a'));
  EXPECT_EQ(kb.read(), KeyWord::extended(0x48));
  EXPECT_FALSE(kb.status());
  EXPECT_EQ(kb.shiftFlags(), 0) << "a terminal reports no lock keys";
}

TEST(KeyboardBios, ReadWithoutKeysOutsideAProgramIsAnError) {
  HeadlessPc machine;
  EXPECT_THROW(machine.pc().keyboard.read(), std::runtime_error);
}

TEST(KeyNames, NotationGivesPcKeys) {
  struct Case {
    const char* text;
    std::vector<KeyWord> keys;
  };
  // Each expected pair is character, then scan code. A caret takes exactly one character after it,
  // in either case, so "^kd" is 0Bh and a plain d. A "<" that opens no key name and a caret at the
  // end stand for themselves, and accented letters become code page 437 bytes.
  const Case cases[] = {
      {"abc", {{'a', 0}, {'b', 0}, {'c', 0}}},
      {"^K^D", {{0x0B, 0}, {0x04, 0}}},
      {"^kd", {{0x0B, 0}, {'d', 0}}},
      {"^?^@^[", {{0x7F, 0}, {0x00, 0}, {0x1B, 0}}},
      {"<Up><F7><C-PgDn>",
       {KeyWord::extended(0x48), KeyWord::extended(0x41), KeyWord::extended(0x76)}},
      {"<Alt-E><Alt-X>", {KeyWord::extended(0x12), KeyWord::extended(0x2D)}},
      {"<Enter><Esc><BS><Tab>", {{0x0D, 0}, {0x1B, 0}, {0x08, 0}, {0x09, 0}}},
      {"a<b", {{'a', 0}, {'<', 0}, {'b', 0}}},
      {"<lt>Up>", {{'<', 0}, {'U', 0}, {'p', 0}, {'>', 0}}},
      {"x^", {{'x', 0}, {'^', 0}}},
      {"é½", {{0x82, 0}, {0xAB, 0}}},
      {"<scan-99>", {KeyWord::extended(0x99)}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parseKeys(c.text), c.keys) << c.text;
  // Code page 437 has no euro sign, so there is no byte the key could carry.
  EXPECT_THROW(parseKeys("€"), std::invalid_argument);
}

TEST(KeyNames, EveryKeyRoundTrips) {
  std::vector<KeyWord> all;
  // Character 0 is left out here because the next loop adds the pair 0, 0 itself, as scan code 0.
  for (int c = 0; c < 256; ++c)
    if (c != 0) all.push_back(KeyWord::ascii(uint8_t(c)));
  for (int s = 0; s < 256; ++s)
    all.push_back(KeyWord{0, uint8_t(s)});
  for (KeyWord k : all) {
    auto name = keyName(k);
    EXPECT_EQ(parseKeys(name), std::vector<KeyWord>{k}) << name;
  }
  // A caret or "<" written bare would swallow the start of the next name, as "^" before "K" reads
  // as 0Bh, so a name that round-trips alone can still fail here.
  std::string joined;
  for (KeyWord k : all)
    joined += keyName(k);
  EXPECT_EQ(parseKeys(joined), all) << "names stay apart when written one after another";
}

}  // namespace
}  // namespace pc
