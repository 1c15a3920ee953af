// The card layout, line by line.
#include "keytool/card.h"

#include "keytool/text_utils.h"

namespace keytool {
namespace {

constexpr char kSingleVertical = '\xB3';
constexpr char kDoubleVertical = '\xBA';
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kCallsignWidth = 26;
constexpr std::size_t kFieldLimit = 80;  // the padded callsign is held in 80 characters
constexpr std::size_t kColumns = 10;
constexpr std::size_t kRows = kMatrixSize / kColumns;

// A rule across the card: the label column of four, then ten cells of three.
std::string Rule(char left, char line, char labelCross, char cellCross, char right) {
  std::string rule(1, left);
  rule.append(4, line);
  rule += labelCross;
  for (std::size_t cell = 0; cell < kColumns; ++cell) {
    if (cell > 0) rule += cellCross;
    rule.append(3, line);
  }
  rule += right;
  return rule;
}

// A row: the four-character label field, then each cell's character between spaces.
std::string Row(std::string_view label, std::string_view cells) {
  std::string row(1, kSingleVertical);
  row += label;
  row += kDoubleVertical;
  for (char c : cells) {
    row += ' ';
    row += c;
    row += ' ';
    row += kSingleVertical;
  }
  return row;
}

}  // namespace

std::string CardBytes(std::string_view operatorCallsign, const Matrix& matrix) {
  std::string card;
  auto line = [&card](std::string_view text) {
    card += text;
    card += kLineEnd;
  };
  line(Rule('\xD5', '\xCD', '\xCD', '\xCD', '\xB8'));
  line(std::string(1, kSingleVertical) + "    PassWord for: " +
       PadText(operatorCallsign, kCallsignWidth, ' ').substr(0, kFieldLimit) + kSingleVertical);
  line(Rule('\xC3', '\xC4', '\xD2', '\xC2', '\xB4'));
  line(Row("    ", "0123456789"));
  line(Rule('\xC6', '\xCD', '\xCE', '\xD8', '\xB5'));
  const std::string_view chars(matrix.data(), matrix.size());
  for (std::size_t row = 0; row < kRows; ++row) {
    if (row > 0) line(Rule('\xC3', '\xC4', '\xD7', '\xC5', '\xB4'));
    const std::string label =
        row == 0 ? "00" : std::to_string(row * kColumns);  // the row's first position
    line(Row(" " + label + " ", chars.substr(row * kColumns, kColumns)));
  }
  line(Rule('\xC0', '\xC4', '\xD0', '\xC1', '\xD9'));
  return card;
}

}  // namespace keytool
