// The BIOS keyboard service: a buffer of key words that the backend fills, and beside it
// the texts of pastes, each announced by a key word of its own in the buffer.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc/key_word.h"

namespace pc {

class Backend;

class KeyboardBios {
 public:
  explicit KeyboardBios(Backend& backend) : backend_(backend) {}

  KeyWord read();                   // takes the next key, waiting for one
  void wait();                      // waits until a key is in the buffer, leaving it there
  void waitOnce();                  // the same, but also gives up when the display changes its size
  bool waitFor(uint32_t ms);        // the same for at most ms; false when no key came
  std::optional<KeyWord> status();  // the next key, left in the buffer
  // The shift-state byte. A terminal does not report the lock keys, so their bits stay 0.
  uint8_t shiftFlags() const { return 0; }

  void type(KeyWord key) { buffer_.push_back(key); }  // the backend's side
  // A pasted text: code page 437 characters and tabs, lines ended by CR alone.
  void paste(std::string text);
  // The text of the paste whose key word read() took last; empty after any other key.
  std::string_view pasted() const { return pasted_; }
  // Run each time the machine is about to wait for a key: work the user started is over.
  void onIdle(std::function<void()> idle) { idle_ = std::move(idle); }
  bool empty() const { return buffer_.empty(); }

 private:
  Backend& backend_;
  std::deque<KeyWord> buffer_;      // unbounded: keys typed ahead are never lost
  std::deque<std::string> pastes_;  // one for each paste key word still in the buffer
  std::string pasted_;
  std::function<void()> idle_;
};

}  // namespace pc
