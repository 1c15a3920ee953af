#include "platform/terminal/terminal_terminfo.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>

namespace pc {
namespace {

const char* capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == reinterpret_cast<const char*>(-1)) return nullptr;  // not a string capability
  return value;
}

std::string* sink = nullptr;
int appendToSink(int c) {
  sink->push_back(char(c));
  return c;
}

}  // namespace

TerminalProbe probeTerminal() {
  TerminalProbe probe;
  winsize size{};
  bool sized = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
  if (sized) {
    probe.width = size.ws_col;
    probe.height = size.ws_row;
  }
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) == OK) {
    probe.colours = std::max(0, tigetnum("colors"));
    if (!sized && tigetnum("cols") > 0) probe.width = tigetnum("cols");
    if (!sized && tigetnum("lines") > 0) probe.height = tigetnum("lines");
    del_curterm(cur_term);
  }
  return probe;
}

bool hasAlternateScreen() {
  const char* value = capability("rmcup");
  return value && *value;
}

bool hasBackColourErase() {
  return tigetflag("bce") > 0;
}

std::string resetSequence() {
  std::string out = "\x18\x1b[r" + std::string(kBracketedPasteOff);
  sink = &out;
  for (const char* name : {"sgr0", "op", "cnorm", "rmcup"})
    if (const char* value = capability(name)) tputs(value, 1, appendToSink);
  sink = nullptr;
  return out;
}

}  // namespace pc
