// The PC on the user's terminal: screen memory shown in colour or monochrome, keys
// decoded from what the terminal sends, the real clock.
//
// A program's main makes the backend first, then the PC on it:
//
//   auto backend = pc::makeTerminalBackend();  // looks at the terminal, changes nothing
//   pc::Pc pc(*backend);                       // takes the terminal over
//   ...                                        // the program runs on pc
//
// When the Pc is destroyed the terminal is given back: the normal screen returns, and
// the rows the program's screen last held, down to the last non-blank one, are printed
// on it. An uncaught exception, exit() and the fatal signals give the terminal back too.
// Taking it over throws std::runtime_error when standard input and output are no
// terminal or TERM names none that is known.
//
// The screen has the terminal's rows (kFewestRows to kMostRows) and follows its size:
// the BIOS reports the new rows and the mode the new width suits at once, and a wait for a
// key ends so the program can follow them.
#pragma once
#include <memory>

#include "platform/pc/backend.h"

namespace pc {

// The smallest terminal a program can work on.
struct TerminalNeeds {
  int rows = 1, columns = 1;
};

// Throws std::runtime_error, with the terminal untouched, when it is known to be smaller
// than the program needs.
std::unique_ptr<Backend> makeTerminalBackend(TerminalNeeds needs = {});

}  // namespace pc
