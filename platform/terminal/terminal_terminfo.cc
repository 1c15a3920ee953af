#include "platform/terminal/terminal_terminfo.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

// term.h names every capability as a macro; this one would stand for the size's field.
#undef columns

namespace pc {
namespace {

// Bracketed paste: the terminal then wraps what the user pastes in a pair of sequences,
// so the program can tell a paste from typing. A terminal without it ignores both.
constexpr std::string_view kBracketedPasteOn = "\x1b[?2004h";
constexpr std::string_view kBracketedPasteOff = "\x1b[?2004l";

const char* capability(const char* name) {
  if (!terminalDescribed()) return nullptr;
  const char* value = tigetstr(name);
  if (value == reinterpret_cast<const char*>(-1)) return nullptr;  // not a string capability
  return value;
}

std::string* sink = nullptr;
int appendToSink(int c) {
  sink->push_back(char(c));
  return c;
}

// A capability's string, its padding worked out, added to out.
void appendPadded(std::string& out, const char* value) {
  sink = &out;
  tputs(value, 1, appendToSink);
  sink = nullptr;
}

// The capabilities' strings in turn.
template <typename... Names>
std::string capabilities(Names... names) {
  std::string out;
  for (const char* name : {names...})
    if (const char* value = capability(name)) appendPadded(out, value);
  return out;
}

}  // namespace

bool terminalDescribed() {
  static const bool loaded = [] {
    int error = 0;
    return setupterm(nullptr, STDOUT_FILENO, &error) == OK;
  }();
  return loaded;
}

TerminalProbe probeTerminal() {
  TerminalProbe probe;
  TerminalSize size = terminalSize();
  probe.width = size.columns;
  probe.height = size.rows;
  if (terminalDescribed()) probe.colours = std::max(0, tigetnum("colors"));
  return probe;
}

TerminalSize terminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0)
    return {size.ws_row, size.ws_col};
  TerminalSize described{24, 80};
  if (terminalDescribed()) {
    if (tigetnum("lines") > 0) described.rows = tigetnum("lines");
    if (tigetnum("cols") > 0) described.columns = tigetnum("cols");
  }
  return described;
}

bool hasAlternateScreen() {
  const char* value = capability("rmcup");
  return value && *value;
}

bool hasBackColourErase() {
  return terminalDescribed() && tigetflag("bce") > 0;
}

std::string takeOverSequence() {
  return std::string(kBracketedPasteOn) + capabilities("smcup", "rmir", "smam", "sgr0");
}

std::string giveBackSequence(int rows) {
  std::string out(kBracketedPasteOff);
  if (const char* move = capability("cup"))
    appendPadded(out, tiparm(move, std::max(rows - 1, 0), 0));
  return out + capabilities("el", "rmcup") + "\r";
}

std::string resetSequence() {
  return "\x18\x1b[r" + std::string(kBracketedPasteOff) +
         capabilities("sgr0", "op", "cnorm", "rmcup");
}

std::string bellSequence() {
  return capabilities("bel");
}

}  // namespace pc
