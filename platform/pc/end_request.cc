/*
 * Holds the first end request in a flag until ordinary code can act on it. requestEnd() just
 * stores the signal; actOnEndRequest() later runs the action and throws EndProgram.
 */
#include "platform/pc/end_request.h"

#include <csignal>
#include <utility>

namespace pc {
namespace {

volatile std::sig_atomic_t requested = 0;
std::function<void(int)> endAction;
bool acting = false;

}  // namespace

void requestEnd(int signal) {
  if (!requested) requested = signal;
}

int endRequested() {
  return requested;
}

void setEndAction(std::function<void(int)> action) {
  endAction = std::move(action);
}

void actOnEndRequest() {
  int signal = requested;
  if (!signal || acting) return;  // the action's own key waits do not start it again
  // Stays set, so polls made while the program unwinds return without throwing again.
  acting = true;
  if (endAction) endAction(signal);
  throw EndProgram{signal};
}

const char* endingWord(int signal) {
  switch (signal) {
    case SIGHUP:
      return "hangup";
    case SIGTERM:
      return "terminated";
    case SIGQUIT:
      return "quit";
    default:
      return "ended";
  }
}

}  // namespace pc
