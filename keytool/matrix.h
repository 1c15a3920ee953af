// A password matrix: 100 letters and digits, position k at row k / 10, column k % 10.
#pragma once
#include <array>
#include <cstddef>

#include "platform/pc/random.h"

namespace keytool {

constexpr std::size_t kMatrixSize = 100;
using Matrix = std::array<char, kMatrixSize>;

// The 62 characters a matrix is made of: 0-9, A-Z and a-z.
bool IsMatrixChar(int c);

// One character: a uniform draw from 0 to 99, plus 32, repeated until it is a matrix
// character, so all 62 are equally likely.
char DrawMatrixChar(pc::RandomSource& random);
// Positions 00 to 99, in the order drawn.
Matrix DrawMatrix(pc::RandomSource& random);

}  // namespace keytool
