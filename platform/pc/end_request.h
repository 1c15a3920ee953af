// A request to end the program (a hangup, a kill, the terminal lost), recorded where it
// arrives and acted on at the next key wait or keyboard poll, where the program's state
// is whole: the action saves what must not be lost, then the program ends.
#pragma once
#include <functional>

namespace pc {

// Records the request; the first one counts. Safe inside a signal handler.
void requestEnd(int signal);
// The signal of the request, 0 while there is none.
int endRequested();
// What runs when a request is taken; a second request meanwhile changes nothing.
void setEndAction(std::function<void(int signal)> action);
// Thrown once the action has run, so the program unwinds to its entry and ends.
struct EndProgram {
  int signal;
};
// At every key wait and keyboard poll: runs the action and throws EndProgram when an
// end was requested.
void actOnEndRequest();
// The word for a signal in the line that says where the text went.
const char* endingWord(int signal);

}  // namespace pc
