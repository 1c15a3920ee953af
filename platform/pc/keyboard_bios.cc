/*
 * Serves keys from the front of the buffer, turning to the backend only when it is empty.
 */
#include "platform/pc/keyboard_bios.h"

#include "platform/pc/backend.h"

namespace pc {

void KeyboardBios::wait() {
  if (buffer_.empty() && idle_) idle_();
  // A wake-up may bring no key, as on a display resize, so the wait repeats.
  while (buffer_.empty())
    backend_.waitForKey();
}

void KeyboardBios::waitOnce() {
  if (!buffer_.empty()) return;
  if (idle_) idle_();
  backend_.waitForKey();
}

bool KeyboardBios::waitFor(uint32_t ms) {
  if (!buffer_.empty()) return true;
  if (idle_) idle_();
  backend_.waitForKey(ms);
  return !buffer_.empty();
}

KeyWord KeyboardBios::read() {
  wait();
  KeyWord key = buffer_.front();
  buffer_.pop_front();
  // Views taken from pasted() before this read are no longer valid.
  pasted_.clear();
  // Texts queue in their key words' order, so the front one is this key's.
  if (key == KeyWord::extended(scan::kPaste) && !pastes_.empty()) {
    pasted_ = std::move(pastes_.front());
    pastes_.pop_front();
  }
  return key;
}

void KeyboardBios::paste(std::string text) {
  pastes_.push_back(std::move(text));
  buffer_.push_back(KeyWord::extended(scan::kPaste));
}

std::optional<KeyWord> KeyboardBios::status() {
  // Polling does not run idle_, so it ends no print job.
  if (buffer_.empty()) backend_.pollKeys();
  if (buffer_.empty()) return std::nullopt;
  return buffer_.front();
}

}  // namespace pc
