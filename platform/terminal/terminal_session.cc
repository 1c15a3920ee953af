#include "platform/terminal/terminal_session.h"

// The curses function-like macros (move, erase, ...) would clash with C++ names.
#define NCURSES_NOMACROS
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string_view>

#include "platform/terminal/screen_writer.h"
#include "platform/terminal/terminal_terminfo.h"

namespace pc {
namespace {

// What a signal handler needs to give the terminal back, prepared beforehand: it may
// only write bytes and set the tty modes.
struct Rescue {
  volatile std::sig_atomic_t armed = 0;
  termios modes{};  // as they were before the session
  char reset[512] = {};
  std::size_t resetLength = 0;
};
Rescue rescue;

TerminalSession* current = nullptr;  // the session an abrupt end has to close
struct sigaction previousResize;
std::terminate_handler previousTerminate = nullptr;
int resizePipe[2] = {-1, -1};
// Lets a stack overflow's SIGSEGV still be handled.
alignas(16) char signalStack[64 * 1024];

void rescueTerminal() {
  if (!rescue.armed) return;
  rescue.armed = 0;
  ssize_t written = write(STDOUT_FILENO, rescue.reset, rescue.resetLength);
  (void)written;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &rescue.modes);
}

void onResize(int) {
  int saved = errno;
  ssize_t written = write(resizePipe[1], "r", 1);
  (void)written;
  errno = saved;
}

void onTerminate() {
  if (current) current->end();
  (previousTerminate ? previousTerminate : std::abort)();
}

void onExit() {
  if (current) current->end();
}

// Curses draws the glyphs as UTF-8; a locale of another character set is overridden.
void useUtf8() {
  std::setlocale(LC_CTYPE, "");
  if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Beyond curses' raw mode: no flow control in either direction and every input byte
// as it is, so that Ctrl-S, Ctrl-Q and Enter reach the program unchanged.
void plainInput() {
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  modes.c_iflag &=
      ~tcflag_t(IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK);
  modes.c_cflag = (modes.c_cflag & ~tcflag_t(CSIZE | PARENB)) | CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

void installHandlers() {
  stack_t stack{};
  stack.ss_sp = signalStack;
  stack.ss_size = sizeof signalStack;
  sigaltstack(&stack, nullptr);

  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = onResize;
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, &previousResize);
}

void restoreHandlers() {
  sigaction(SIGWINCH, &previousResize, nullptr);
}

}  // namespace

TerminalSession::TerminalSession(bool colour, std::function<std::string()> leftover)
    : leftover_(std::move(leftover)) {
  if (current) throw std::logic_error("the terminal is taken over already");
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    throw std::runtime_error("standard input and output must be a terminal");
  if (pipe2(resizePipe, O_CLOEXEC | O_NONBLOCK) != 0)
    throw std::runtime_error("no pipe for resize signals");
  tcgetattr(STDIN_FILENO, &rescue.modes);
  previousLocale_ = std::setlocale(LC_CTYPE, nullptr);
  useUtf8();

  screen_ = newterm(nullptr, stdout, stdin);
  if (!screen_) {
    std::setlocale(LC_CTYPE, previousLocale_.c_str());
    close(resizePipe[0]);
    close(resizePipe[1]);
    throw std::runtime_error("the terminal type is not known; is TERM set?");
  }
  set_term(screen_);
  raw();
  noecho();
  nonl();
  typeahead(-1);  // a refresh is always finished, however fast keys come
  idlok(stdscr, TRUE);
  idcok(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  if (colour) start_color();
  plainInput();
  def_prog_mode();
  alternateScreen_ = hasAlternateScreen();

  ssize_t written = write(STDOUT_FILENO, kBracketedPasteOn.data(), kBracketedPasteOn.size());
  (void)written;

  std::string reset = resetSequence();
  rescue.resetLength = std::min(reset.size(), sizeof rescue.reset);
  reset.copy(rescue.reset, rescue.resetLength);
  installHandlers();
  endingSignals_ = std::make_unique<EndingSignals>(rescueTerminal);
  previousTerminate = std::set_terminate(onTerminate);
  static bool exitHookSet = false;
  if (!exitHookSet) exitHookSet = std::atexit(onExit) == 0;
  current = this;
  rescue.armed = 1;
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
  std::string drawn = std::string(ScreenWriter::leave()) + std::string(kBracketedPasteOff);
  ssize_t written = write(STDOUT_FILENO, drawn.data(), drawn.size());
  (void)written;
  endwin();
  rescue.armed = 0;
  endingSignals_.reset();
  restoreHandlers();
  std::set_terminate(previousTerminate);
  if (alternateScreen_ && !text.empty()) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  delscreen(screen_);
  std::setlocale(LC_CTYPE, previousLocale_.c_str());
  close(resizePipe[0]);
  close(resizePipe[1]);
  resizePipe[0] = resizePipe[1] = -1;
  current = nullptr;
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
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
}

}  // namespace pc
