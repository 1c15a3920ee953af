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
  // How long an Esc waits for the rest of a sequence before it counts as the Esc key.
  static constexpr uint64_t kEscapeDelayMs = 40;

  // The keys that the bytes, read at nowMs, complete. Bytes that may begin a longer
  // sequence are held back until more arrive or expire() gives up on them.
  std::vector<KeyWord> feed(std::string_view bytes, uint64_t nowMs);
  // Once nothing has followed the held-back bytes for the delay: a lone Esc is the Esc
  // key, Esc O is Alt-O, and any other unfinished sequence is dropped.
  std::vector<KeyWord> expire(uint64_t nowMs);
  // When expire() has something to decide; nothing while no bytes are held back.
  std::optional<uint64_t> deadline() const;

 private:
  std::string pending_;
  uint64_t lastByteMs_ = 0;
};

}  // namespace pc
