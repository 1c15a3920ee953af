// Drawing the matrix characters.
#include "keytool/matrix.h"

namespace keytool {

bool IsMatrixChar(int c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char DrawMatrixChar(pc::RandomSource& random) {
  for (;;) {
    // The sum runs from 32 to 131: a draw of 16 gives '0', 90 gives 'z', while 0 gives a blank and
    // is drawn again.
    int c = int(pc::uniformInt(random, 0, 99)) + 32;
    if (IsMatrixChar(c)) return char(c);
  }
}

Matrix DrawMatrix(pc::RandomSource& random) {
  Matrix matrix;
  for (char& c : matrix)
    c = DrawMatrixChar(random);
  return matrix;
}

}  // namespace keytool
