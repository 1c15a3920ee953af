// What the terminal's description says: its size and colours, whether it has an
// alternate screen, and the bytes that put its display back.
#pragma once
#include <string>
#include <string_view>

namespace pc {

// Bracketed paste: the terminal then wraps what the user pastes in a pair of sequences,
// so the program can tell a paste from typing. A terminal without it ignores both.
constexpr std::string_view kBracketedPasteOn = "\x1b[?2004h";
constexpr std::string_view kBracketedPasteOff = "\x1b[?2004l";

struct TerminalProbe {
  int width = 80;   // columns
  int height = 24;  // rows
  int colours = 0;  // 0 when it has none
};
// Found out before the terminal is taken over, for the video mode to start in.
TerminalProbe probeTerminal();

// These two read the description curses has loaded for the terminal it runs.
bool hasAlternateScreen();
// Erasing and scrolling fill with the current background colour.
bool hasBackColourErase();
// Whole-screen scrolling, bracketed paste off, normal rendition, default colours, a visible
// cursor and the normal screen: what a signal handler writes when the program dies. It opens with
// CAN, which cuts short a sequence curses may have been in the middle of writing.
std::string resetSequence();

}  // namespace pc
