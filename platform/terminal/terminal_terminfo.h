// What the terminal's description says: its size and colours, whether it has an
// alternate screen, and the bytes that take the display over and put it back. The
// description is read once, by the probe, and kept for the session.
#pragma once
#include <string>

namespace pc {

struct TerminalProbe {
  int width = 80;   // columns
  int height = 24;  // rows
  int colours = 0;  // 0 when it has none
};
// Found out before the terminal is taken over, for the video mode to start in.
TerminalProbe probeTerminal();

// The terminal's size as it is now: the kernel's, else the description's.
struct TerminalSize {
  int rows;
  int columns;
};
TerminalSize terminalSize();

// Whether TERM names a description the system has; it is read the first time.
bool terminalDescribed();

// These read the description.
bool hasAlternateScreen();
// Erasing and scrolling fill with the current background colour.
bool hasBackColourErase();
// Bracketed paste, the alternate screen, insert mode off, wrapping at the margin on,
// normal rendition.
std::string takeOverSequence();
// Bracketed paste off, the cursor to the bottom row's start, that row cleared, and the
// normal screen.
std::string giveBackSequence(int rows);
// Whole-screen scrolling, bracketed paste off, normal rendition, default colours, a visible
// cursor and the normal screen: what a signal handler writes when the program dies. It opens with
// CAN, which cuts short a sequence the program may have been in the middle of writing.
std::string resetSequence();
// The audible bell, or nothing.
std::string bellSequence();

}  // namespace pc
