// The user's terminal taken over for the PC: raw keys, bracketed paste, the alternate
// screen, and the terminal given back on every way the program can end.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/terminal/ending_signals.h"
#include "platform/terminal/terminal_terminfo.h"

namespace pc {

class TerminalSession {
 public:
  // Takes the terminal's line modes and signals over (the display: see takeOver());
  // throws std::runtime_error when there is none to take.
  // leftover gives the text to leave on the normal screen once the session ends.
  explicit TerminalSession(std::function<std::string()> leftover);
  // Gives the terminal back, as end() does.
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Undoes the drawing's scroll region, rendition and hidden cursor, turns bracketed
  // paste off, leaves the alternate screen, prints the leftover text there, and puts
  // back the tty modes and signal handlers. Also run when an exception or exit() ends the program.
  void end();

  // Readable once the terminal has changed size.
  int resizeSignal() const;
  // Readable once a signal asked the program to end.
  int endSignal() const;
  // Takes the terminal's new size, after resizeSignal() became readable.
  void takeNewSize();
  TerminalSize size() const { return size_; }
  // What takes the display over: bracketed paste, the alternate screen and the rest of
  // the setup. The session leaves it to the first frame, which it goes out with in one
  // write.
  const std::string& takeOver() const { return takeOver_; }
  void bell() const;

 private:
  std::function<std::string()> leftover_;
  std::unique_ptr<EndingSignals> endingSignals_;
  TerminalSize size_;
  std::string takeOver_;
  bool alternateScreen_ = false;  // without one, the program's screen stays in view anyway
  bool ended_ = false;
};

}  // namespace pc
