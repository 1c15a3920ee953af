// Turns the bytes a terminal sends for keys into PC key words: control and UTF-8
// characters, the escape sequences of cursor and function keys, Alt keys and a lone Esc;
// and a bracketed paste into one text, announced by a key word of its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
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
  // A paste goes on while each of its bytes comes at most this long after the one
  // before; then it ends with what came, its closing sequence lost.
  static constexpr uint64_t kPasteDelayMs = 500;
  // A paste is kept up to this many characters: more than any text holds, so a paste
  // cut here is still one that does not fit.
  static constexpr std::size_t kMaxPaste = 0x10000;

  // The keys that the bytes, read at nowMs, complete. Bytes in one read always belong
  // together; held-back bytes whose delay has passed are decided (as expire() does)
  // before the new ones are looked at. Bytes that may begin a longer sequence are held
  // back until more arrive or expire() gives up on them.
  std::vector<KeyWord> feed(std::string_view bytes, uint64_t nowMs);
  // Once nothing has followed the held-back bytes for their delay: a lone Esc is the
  // Esc key, Esc O is Alt-O, and any other unfinished sequence is dropped. A paste
  // still open ends with what came.
  std::vector<KeyWord> expire(uint64_t nowMs);
  // The first moment at which expire() decides; nothing while no bytes are held back
  // and no paste is open.
  std::optional<uint64_t> deadline() const;

  // The text of the oldest paste whose key word (scan::kPaste) feed() or expire() gave:
  // code page 437 characters and tabs, each line end (CR, LF or CR LF) a CR; every
  // other control character, and what the code page lacks, dropped.
  std::string takePaste();

 private:
  void addToPaste(uint8_t c);
  KeyWord endPaste();

  std::string pending_;
  uint64_t lastByteMs_ = 0;
  bool pasting_ = false;            // between the opening and the closing sequence of a paste
  bool afterCr_ = false;            // an LF right behind a CR ends no second line
  std::string pasted_;              // the paste being received
  std::deque<std::string> pastes_;  // received, for takePaste()
};

}  // namespace pc
