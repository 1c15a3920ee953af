#include "platform/terminal/terminal_session.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string_view>

#include "platform/terminal/screen_writer.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminal_terminfo.h"

namespace pc {
namespace {

// What a signal handler needs to give the terminal back, prepared beforehand: it may
// only write bytes and set the tty modes.
struct Rescue {
  volatile std::sig_atomic_t armed = 0;
  termios modes{};  // as they were before the session
  termios taken{};  // the session's own
  char reset[512] = {};
  std::size_t resetLength = 0;
  char takeOver[512] = {};  // what takes the display again after a stop
  std::size_t takeOverLength = 0;
};
Rescue rescue;

TerminalSession* current = nullptr;  // the session an abrupt end has to close
struct sigaction previousResize, previousStop;
std::terminate_handler previousTerminate = nullptr;
int resizePipe[2] = {-1, -1};

void rescueTerminal() {
  if (!rescue.armed) return;
  rescue.armed = 0;
  sendToTerminal({rescue.reset, rescue.resetLength});
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &rescue.modes);
}

void onResize(int) {
  int saved = errno;
  ssize_t written = write(resizePipe[1], "r", 1);
  (void)written;
  errno = saved;
}

// Stopped from outside (kill -TSTP): the terminal is given back while the program is
// stopped, and taken again once it goes on, its screen painted afresh as after a resize.
void onStop(int) {
  int saved = errno;
  const bool taken = rescue.armed;
  if (taken) {
    sendToTerminal({rescue.reset, rescue.resetLength});
    tcsetattr(STDIN_FILENO, TCSADRAIN, &rescue.modes);
  }
  struct sigaction stop {
  }, mine{};
  sigemptyset(&stop.sa_mask);
  stop.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &stop, &mine);
  sigset_t stopSignal;
  sigemptyset(&stopSignal);
  sigaddset(&stopSignal, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stopSignal, nullptr);
  raise(SIGTSTP);  // returns once the program is continued
  sigaction(SIGTSTP, &mine, nullptr);
  if (taken && rescue.armed) {
    tcsetattr(STDIN_FILENO, TCSADRAIN, &rescue.taken);
    sendToTerminal({rescue.takeOver, rescue.takeOverLength});
    ssize_t written = write(resizePipe[1], "r", 1);
    (void)written;
  }
  errno = saved;
}

void onTerminate() {
  if (current) current->end();
  (previousTerminate ? previousTerminate : std::abort)();
}

void onExit() {
  if (current) current->end();
}

// Raw keys and output as it is written: no line editing, echo or signal keys, no flow
// control in either direction, every input byte as it is (so that Ctrl-S, Ctrl-Q and
// Enter reach the program unchanged), and an LF that moves down only.
void takeLineModes() {
  termios modes = rescue.modes;
  modes.c_iflag &=
      ~tcflag_t(IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK);
  modes.c_oflag &= ~tcflag_t(ONLCR);
  modes.c_lflag &= ~tcflag_t(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
  modes.c_cflag = (modes.c_cflag & ~tcflag_t(CSIZE | PARENB)) | CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  rescue.taken = modes;
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

void installHandlers() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = onResize;
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, &previousResize);
  // A stop the shell has the program ignore stays ignored.
  sigaction(SIGTSTP, nullptr, &previousStop);
  if (previousStop.sa_handler == SIG_DFL) {
    action.sa_handler = onStop;
    sigaction(SIGTSTP, &action, nullptr);
  }
}

void restoreHandlers() {
  sigaction(SIGWINCH, &previousResize, nullptr);
  sigaction(SIGTSTP, &previousStop, nullptr);
}

}  // namespace

TerminalSession::TerminalSession(std::function<std::string()> leftover)
    : leftover_(std::move(leftover)) {
  if (current) throw std::logic_error("the terminal is taken over already");
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    throw std::runtime_error("standard input and output must be a terminal");
  if (!terminalDescribed())
    throw std::runtime_error("the terminal type is not known; is TERM set?");
  if (pipe2(resizePipe, O_CLOEXEC | O_NONBLOCK) != 0)
    throw std::runtime_error("no pipe for resize signals");
  tcgetattr(STDIN_FILENO, &rescue.modes);
  size_ = terminalSize();
  alternateScreen_ = hasAlternateScreen();

  std::string reset = resetSequence();
  rescue.resetLength = std::min(reset.size(), sizeof rescue.reset);
  reset.copy(rescue.reset, rescue.resetLength);
  takeOver_ = takeOverSequence();
  rescue.takeOverLength = std::min(takeOver_.size(), sizeof rescue.takeOver);
  takeOver_.copy(rescue.takeOver, rescue.takeOverLength);
  installHandlers();
  endingSignals_ = std::make_unique<EndingSignals>(rescueTerminal);
  previousTerminate = std::set_terminate(onTerminate);
  static bool exitHookSet = false;
  if (!exitHookSet) exitHookSet = std::atexit(onExit) == 0;
  current = this;
  rescue.armed = 1;
  takeLineModes();
}

TerminalSession::~TerminalSession() {
  end();
}

void TerminalSession::end() {
  if (ended_) return;
  ended_ = true;
  std::string text;
  try {
    text = leftover_();
  } catch (...) {
  }
  sendToTerminal(std::string(ScreenWriter::leave()) + giveBackSequence(size_.rows));
  tcsetattr(STDIN_FILENO, TCSADRAIN, &rescue.modes);
  rescue.armed = 0;
  endingSignals_.reset();
  restoreHandlers();
  std::set_terminate(previousTerminate);
  if (alternateScreen_ && !text.empty()) sendToTerminal(text);
  close(resizePipe[0]);
  close(resizePipe[1]);
  resizePipe[0] = resizePipe[1] = -1;
  current = nullptr;
}

void TerminalSession::bell() const {
  sendToTerminal(bellSequence());
}

int TerminalSession::endSignal() const {
  return endingSignals_->requestSignal();
}

int TerminalSession::resizeSignal() const {
  return resizePipe[0];
}

void TerminalSession::takeNewSize() {
  char drained[64];
  while (read(resizePipe[0], drained, sizeof drained) > 0) {
  }
  size_ = terminalSize();
}

}  // namespace pc
