#include "bench/prose_text.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <string_view>

namespace bench {
namespace {

constexpr std::array<std::string_view, 24> kWords = {
    "the",   "river",  "slowly", "turned", "toward", "an",    "old",    "mill",
    "where", "people", "often",  "met",    "after",  "long",  "winter", "days",
    "and",   "spoke",  "of",     "quiet",  "fields", "under", "grey",   "clouds"};

// A fixed linear congruential sequence: the file must not differ between runs.
class Sequence {
 public:
  uint32_t next(uint32_t bound) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % bound;
  }

 private:
  uint32_t state_ = 2024;
};

}  // namespace

std::string proseText(std::size_t maxBytes) {
  Sequence sequence;
  std::string text;
  uint32_t wordsLeftInSentence = 0;
  for (;;) {
    // A line is closed at the first word that takes it to its goal of 60 to 68
    // characters; the longest word with its full stop keeps it within 75.
    std::size_t goal = 60 + sequence.next(9);
    std::string line;
    while (line.size() < goal) {
      bool opensSentence = wordsLeftInSentence == 0;
      if (opensSentence) wordsLeftInSentence = 6 + sequence.next(9);
      std::string word(kWords[sequence.next(kWords.size())]);
      if (opensSentence) word[0] = char(std::toupper(static_cast<unsigned char>(word[0])));
      if (--wordsLeftInSentence == 0) word += '.';
      if (!line.empty()) line += ' ';
      line += word;
    }
    line += "\r\n";
    if (text.size() + line.size() > maxBytes) return text;
    text += line;
  }
}

}  // namespace bench
