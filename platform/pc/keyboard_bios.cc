#include "platform/pc/keyboard_bios.h"

#include "platform/pc/backend.h"

namespace pc {

void KeyboardBios::wait() {
  if (buffer_.empty() && idle_) idle_();
  while (buffer_.empty())
    backend_.waitForKey();
}

void KeyboardBios::waitOnce() {
  if (!buffer_.empty()) return;
  if (idle_) idle_();
  backend_.waitForKey();
}

KeyWord KeyboardBios::read() {
  wait();
  KeyWord key = buffer_.front();
  buffer_.pop_front();
  return key;
}

std::optional<KeyWord> KeyboardBios::status() {
  if (buffer_.empty()) backend_.pollKeys();
  if (buffer_.empty()) return std::nullopt;
  return buffer_.front();
}

}  // namespace pc
