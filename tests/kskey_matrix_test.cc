// The matrix draw: which draws become which characters, and over many matrices every
// one of the 62 characters equally often and nothing else ever.
#include "keytool/matrix.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace keytool {
namespace {

const std::string kMatrixChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Draws r = 0 to 99 given one at a time, as the values 100 + r, which the uniform
// draw takes unchanged.
class DrawScript final : public pc::RandomSource {
 public:
  explicit DrawScript(std::vector<uint32_t> draws) : draws_(std::move(draws)) {}
  uint32_t next() override {
    EXPECT_LT(taken_, draws_.size()) << "the script ran out";
    return taken_ < draws_.size() ? 100 + draws_[taken_++] : 100;
  }
  std::size_t taken() const { return taken_; }

 private:
  std::vector<uint32_t> draws_;
  std::size_t taken_ = 0;
};

// A seeded generator, so the long run is the same every time.
class TwisterSource final : public pc::RandomSource {
 public:
  uint32_t next() override { return uint32_t(engine_()); }

 private:
  std::mt19937 engine_{20240611};
};

TEST(MatrixDraw, DrawPlus32MustBeALetterOrDigitElseItIsDrawnAgain) {
  struct Case {
    std::vector<uint32_t> draws;
    char expected;
  };
  // 16 + 32 = '0', 25 -> '9', 33 -> 'A', 58 -> 'Z', 65 -> 'a', 90 -> 'z'; their neighbours
  // are punctuation, and 0 (a space) and 91 to 99 lie outside the ASCII letters.
  for (const Case& c :
       {Case{{16}, '0'}, Case{{25}, '9'}, Case{{33}, 'A'}, Case{{58}, 'Z'}, Case{{65}, 'a'},
        Case{{90}, 'z'}, Case{{0, 15, 26, 32, 59, 64, 91, 99, 40}, 'H'}}) {
    DrawScript script(c.draws);
    EXPECT_EQ(DrawMatrixChar(script), c.expected) << "draws ending in " << c.draws.back();
    EXPECT_EQ(script.taken(), c.draws.size());
  }
}

TEST(MatrixDraw, PositionsFollowTheOrderDrawn) {
  std::vector<uint32_t> draws;
  for (std::size_t k = 0; k < kMatrixSize; ++k)
    draws.push_back(uint32_t(kMatrixChars[k % 62] - 32));
  DrawScript script(draws);
  Matrix matrix = DrawMatrix(script);
  for (std::size_t k = 0; k < kMatrixSize; ++k)
    EXPECT_EQ(matrix[k], kMatrixChars[k % 62]) << "position " << k;
}

TEST(MatrixDraw, EveryCharacterIsEquallyLikelyAndNoOtherEverComes) {
  constexpr int kMatrices = 20000;
  TwisterSource source;
  std::array<long, 256> counts{};
  for (int m = 0; m < kMatrices; ++m)
    for (char c : DrawMatrix(source))
      ++counts[static_cast<unsigned char>(c)];

  const double expected = double(kMatrices) * kMatrixSize / 62;
  const double cellDeviation = std::sqrt(expected * (1 - 1.0 / 62));
  double chiSquare = 0;
  for (int c = 0; c < 256; ++c) {
    if (kMatrixChars.find(char(c)) == std::string::npos) {
      EXPECT_EQ(counts[c], 0) << "character " << c << " is no matrix character";
      continue;
    }
    const double off = double(counts[c]) - expected;
    chiSquare += off * off / expected;
    // 5.65 standard deviations: one false alarm in a million runs over all 62 characters.
    EXPECT_LT(std::abs(off), 5.65 * cellDeviation)
        << "character " << char(c) << " came " << counts[c] << " times";
  }
  // The upper one-in-a-million point of the chi-square distribution with 61 degrees of freedom.
  EXPECT_LT(chiSquare, 128.5);
}

}  // namespace
}  // namespace keytool
