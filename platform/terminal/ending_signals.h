// What each signal that would end the program does while the terminal is taken: a
// hangup, a termination or a quit is recorded, for the program to save the text and end
// at its next key wait or poll; a file size limit and a closed pipe are ignored, so the
// write fails and is reported instead; every other gives the terminal back, then ends
// the program as it would have.
#pragma once
#include <csignal>
#include <vector>

namespace pc {

class EndingSignals {
 public:
  // rescue gives the terminal back; it runs inside a signal handler.
  explicit EndingSignals(void (*rescue)());
  ~EndingSignals();  // the handlers from before
  EndingSignals(const EndingSignals&) = delete;
  EndingSignals& operator=(const EndingSignals&) = delete;

  // Readable once an end was requested, so a wait for input wakes for it.
  int requestSignal() const;

 private:
  std::vector<std::pair<int, struct sigaction>> previous_;
};

}  // namespace pc
