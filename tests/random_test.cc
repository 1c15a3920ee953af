// Uniform integers over a range: discarded draws that would bias the low values, and
// the kernel's generator behind them.
#include "platform/pc/random.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <set>

namespace pc {
namespace {

// Hands out the given values in order and counts what was taken.
class ScriptedRandom final : public RandomSource {
 public:
  ScriptedRandom(std::initializer_list<uint32_t> values) : values_(values) {}
  uint32_t next() override {
    EXPECT_FALSE(values_.empty()) << "the draw wanted more values than the script holds";
    if (values_.empty()) return 0;
    uint32_t value = values_.front();
    values_.pop_front();
    return value;
  }
  std::size_t left() const { return values_.size(); }

 private:
  std::deque<uint32_t> values_;
};

TEST(UniformInt, DiscardsTheValuesThatWouldFavourLowResults) {
  // 2^32 = 42,949,672 * 100 + 96: the values 0 to 95 would make results 0 to 95 likelier.
  struct Case {
    uint32_t low, high;
    std::initializer_list<uint32_t> script;
    uint32_t expected;
  };
  for (const Case& c :
       {Case{0, 99, {0, 95, 96}, 96}, Case{0, 99, {0xFFFFFFFF}, 95}, Case{0, 99, {100 + 7}, 7},
        Case{32, 131, {0, 196}, 32 + 96}, Case{0, 2, {0, 1}, 1},  // 2^32 mod 3 = 1: only 0 goes
        Case{5, 5, {0}, 5}, Case{0, 0xFFFFFFFF, {0}, 0},
        Case{1, 0xFFFFFFFF, {0, 1}, 2}}) {  // 2^32 - 1 values: 0 goes
    ScriptedRandom source(c.script);
    EXPECT_EQ(uniformInt(source, c.low, c.high), c.expected) << c.low << ".." << c.high;
    EXPECT_EQ(source.left(), 0u) << "every value before the last must be discarded";
  }
}

TEST(SystemRandom, GivesVariedValuesAcrossTheWholeRange) {
  SystemRandom random;
  std::set<uint32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    uint32_t value = uniformInt(random, 0, 99);
    ASSERT_LE(value, 99u);
    seen.insert(value);
  }
  // Missing any one value in 2000 draws has odds of about 100 * 0.99^2000, 2e-7.
  EXPECT_EQ(seen.size(), 100u);
}

}  // namespace
}  // namespace pc
