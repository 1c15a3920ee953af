// The printable card of a matrix: 25 box-drawn lines in code page 437, headed with the
// operator's callsign, with the column digits on top and the row labels 00 to 90.
#pragma once
#include <string>
#include <string_view>

#include "keytool/matrix.h"

namespace keytool {

// The whole card file, every line ended by CR LF.
std::string CardBytes(std::string_view operatorCallsign, const Matrix& matrix);

}  // namespace keytool
