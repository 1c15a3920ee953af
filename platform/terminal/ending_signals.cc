#include "platform/terminal/ending_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>

#include "platform/pc/end_request.h"

namespace pc {
namespace {

// The program saves the text and ends with these.
constexpr std::array kRequestSignals = {SIGHUP, SIGTERM, SIGQUIT};
// Writes fail with these ignored, and are reported as failed writes.
constexpr std::array kIgnoredSignals = {SIGXFSZ, SIGPIPE};
// Every other signal whose default action ends the process; the real-time ones are
// added when the handlers are installed.
constexpr std::array kFatalSignals = {SIGINT,    SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
                                      SIGUSR1,   SIGSEGV, SIGUSR2, SIGALRM, SIGSTKFLT, SIGXCPU,
                                      SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

// Lets a stack overflow's SIGSEGV still be handled.
alignas(16) char signalStack[64 * 1024];
void (*rescueTerminal)() = nullptr;
int requestPipe[2] = {-1, -1};

void onRequest(int signal) {
  int saved = errno;
  requestEnd(signal);
  ssize_t written = write(requestPipe[1], "e", 1);
  (void)written;
  errno = saved;
}

void onFatal(int signal) {
  if (rescueTerminal) rescueTerminal();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

EndingSignals::EndingSignals(void (*rescue)()) {
  if (pipe2(requestPipe, O_CLOEXEC | O_NONBLOCK) != 0)
    throw std::runtime_error("no pipe for ending signals");
  rescueTerminal = rescue;
  auto install = [this](int signal, void (*handler)(int), int flags) {
    struct sigaction action {
    }, before{};
    sigemptyset(&action.sa_mask);
    action.sa_handler = handler;
    action.sa_flags = flags;
    if (sigaction(signal, &action, &before) == 0) previous_.emplace_back(signal, before);
  };
  // Without SA_RESTART, so a wait for input returns at once.
  for (int signal : kRequestSignals)
    install(signal, onRequest, 0);
  for (int signal : kIgnoredSignals)
    install(signal, SIG_IGN, 0);
  stack_t stack{};
  stack.ss_sp = signalStack;
  stack.ss_size = sizeof signalStack;
  sigaltstack(&stack, nullptr);
  for (int signal : kFatalSignals)
    install(signal, onFatal, SA_ONSTACK);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
    install(signal, onFatal, SA_ONSTACK);
}

EndingSignals::~EndingSignals() {
  for (auto it = previous_.rbegin(); it != previous_.rend(); ++it)
    sigaction(it->first, &it->second, nullptr);
  rescueTerminal = nullptr;
  close(requestPipe[0]);
  close(requestPipe[1]);
  requestPipe[0] = requestPipe[1] = -1;
}

int EndingSignals::requestSignal() const {
  return requestPipe[0];
}

}  // namespace pc
