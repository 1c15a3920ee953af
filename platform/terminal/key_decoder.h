// Turns the bytes a terminal sends for keys into PC key words: control and UTF-8
// characters, the escape sequences of cursor and function keys, Alt keys and a lone Esc.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/key_word.h"

namespace pc {

class KeyDecoder {
 public:
  // A terminal sends an Alt key or a sequence in one write, so a byte coming at most
  // this long after an Esc belongs to it; one coming later follows the Esc key.
  static constexpr uint64_t kAltDelayMs = 5;
  // Once Esc [ or Esc O (or a UTF-8 lead byte) has begun a sequence, each further byte
  // may come this long after the one before.
  static constexpr uint64_t kSequenceDelayMs = 40;

  // The keys that the bytes, read at nowMs, complete. Bytes in one read always belong
  // together; held-back bytes whose delay has passed are decided (as expire() does)
  // before the new ones are looked at. Bytes that may begin a longer sequence are held
  // back until more arrive or expire() gives up on them.
  std::vector<KeyWord> feed(std::string_view bytes, uint64_t nowMs);
  // Once nothing has followed the held-back bytes for their delay: a lone Esc is the
  // Esc key, Esc O is Alt-O, and any other unfinished sequence is dropped.
  std::vector<KeyWord> expire(uint64_t nowMs);
  // The first moment at which expire() decides; nothing while no bytes are held back.
  std::optional<uint64_t> deadline() const;

 private:
  std::string pending_;
  uint64_t lastByteMs_ = 0;
};

}  // namespace pc
