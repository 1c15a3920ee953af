// The card layout: the box, the column and row labels, each matrix character in its
// cell, and the callsign field on line 2.
#include "keytool/card.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc/cp437.h"

namespace keytool {
namespace {

// Ten digits, 26 capitals and 26 small letters make 62, with A at index 10 and a at index 36.
const std::string kMatrixChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Position k holds the k-th letter or digit, starting over after the 62nd.
Matrix CountingMatrix() {
  Matrix matrix;
  for (std::size_t k = 0; k < kMatrixSize; ++k)
    matrix[k] = kMatrixChars[k % 62];
  return matrix;
}

// The card's lines shown as glyphs; each must have ended in CR LF.
std::vector<std::string> CardLines(const std::string& card) {
  // Each pass cuts the text before the next CR LF and moves start two bytes past it.
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = card.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(pc::cp437ToUtf8(card.substr(start, end - start)));
  // Bytes after the last CR LF never reach the list, so this check is what notices them: start
  // stops short of the card's size.
  EXPECT_EQ(start, card.size()) << "the card must end with CR LF";
  return lines;
}

TEST(Card, ASixLetterOperatorGetsTheFullBoxWithEveryCharacterInItsCell) {
  const std::string card = CardBytes("KE7ABC", CountingMatrix());
  // A cell's position is its row label plus its column label: row 30, column 6 is position 36, the
  // small a. As neighbouring cells and rows all differ, a swapped or shifted cell shows up.
  const std::vector<std::string> expected = {
      "╒════════════════════════════════════════════╕",
      "│    PassWord for: KE7ABC                    │",
      "├────╥───┬───┬───┬───┬───┬───┬───┬───┬───┬───┤",
      "│    ║ 0 │ 1 │ 2 │ 3 │ 4 │ 5 │ 6 │ 7 │ 8 │ 9 │",
      "╞════╬═══╪═══╪═══╪═══╪═══╪═══╪═══╪═══╪═══╪═══╡",
      "│ 00 ║ 0 │ 1 │ 2 │ 3 │ 4 │ 5 │ 6 │ 7 │ 8 │ 9 │",
      "├────╫───┼───┼───┼───┼───┼───┼───┼───┼───┼───┤",
      "│ 10 ║ A │ B │ C │ D │ E │ F │ G │ H │ I │ J │",
      "├────╫───┼───┼───┼───┼───┼───┼───┼───┼───┼───┤",
      "│ 20 ║ K │ L │ M │ N │ O │ P │ Q │ R │ S │ T │",
      "├────╫───┼───┼───┼───┼───┼───┼───┼───┼───┼───┤",
      "│ 30 ║ U │ V │ W │ X │ Y │ Z │ a │ b │ c │ d │",
      "├────╫───┼───┼───┼───┼───┼───┼───┼───┼───┼───┤",
      "│ 40 ║ e │ f │ g │ h │ i │ j │ k │ l │ m │ n │",
      "├────╫───┼───┼───┼───┼───┼───┼───┼───┼───┼───┤",
      "│ 50 ║ o │ p │ q │ r │ s │ t │ u │ v │ w │ x │",
      "├────╫───┼───┼───┼───┼───┼───┼───┼───┼───┼───┤",
      "│ 60 ║ y │ z │ 0 │ 1 │ 2 │ 3 │ 4 │ 5 │ 6 │ 7 │",
      "├────╫───┼───┼───┼───┼───┼───┼───┼───┼───┼───┤",
      "│ 70 ║ 8 │ 9 │ A │ B │ C │ D │ E │ F │ G │ H │",
      "├────╫───┼───┼───┼───┼───┼───┼───┼───┼───┼───┤",
      "│ 80 ║ I │ J │ K │ L │ M │ N │ O │ P │ Q │ R │",
      "├────╫───┼───┼───┼───┼───┼───┼───┼───┼───┼───┤",
      "│ 90 ║ S │ T │ U │ V │ W │ X │ Y │ Z │ a │ b │",
      "└────╨───┴───┴───┴───┴───┴───┴───┴───┴───┴───┘",
  };
  EXPECT_EQ(CardLines(card), expected);
  // Five lines of heading, ten rows with nine rules between them and the bottom edge make 25
  // lines. The glyphs above take several bytes in UTF-8, so the size is taken from the raw card:
  // 25 * 48 = 1200.
  EXPECT_EQ(card.size(), 25u * (46 + 2)) << "every line 46 bytes of code page 437";
  // The corners are compared as raw bytes too, since the lines above were compared only after
  // conversion to UTF-8.
  EXPECT_EQ(card.substr(0, 3), "\xD5\xCD\xCD");
  EXPECT_EQ(card.substr(card.size() - 4), "\xC4\xD9\r\n");
}

TEST(Card, TheCallsignFieldIsPaddedTo26AndNeverCutBelow80) {
  struct Case {
    std::string callsign;
    std::string field;  // between "PassWord for: " and the closing line
  };
  const std::string long100(100, 'W');
  // A field of 26 fills the line to 46: one border, four blanks, the 14 characters of "PassWord
  // for: ", the field and the other border. A callsign of 27 is kept whole and pushes the border
  // out by one; one of 100 is cut to 80.
  for (const Case& c :
       {Case{"", std::string(26, ' ')}, Case{"AB", "AB" + std::string(24, ' ')},
        Case{"SEVENOP", "SEVENOP" + std::string(19, ' ')},
        Case{std::string(27, 'Q'), std::string(27, 'Q')}, Case{long100, long100.substr(0, 80)}}) {
    const std::string card = CardBytes(c.callsign, CountingMatrix());
    const std::string line2 = card.substr(48, card.find("\r\n", 48) - 48);
    EXPECT_EQ(line2, "\xB3    PassWord for: " + c.field + "\xB3") << c.callsign;
    EXPECT_EQ(card.size(), 24u * 48 + line2.size() + 2) << "only line 2 grows";
  }
}

}  // namespace
}  // namespace keytool
