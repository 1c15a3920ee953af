#include "platform/terminal/terminal_backend.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/pc/attribute_colours.h"
#include "platform/pc/clock.h"
#include "platform/pc/display_mode.h"
#include "platform/pc/end_request.h"
#include "platform/pc/pc.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/leftover_screen.h"
#include "platform/terminal/terminal_screen.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/terminal_terminfo.h"

namespace pc {
namespace {

// During long work the screen is shown this often at most, so drawing keeps up with
// the work without holding it up.
constexpr uint64_t kShowIntervalMs = 33;
constexpr uint32_t kSleepSliceMs = 50;

class TerminalBackend final : public Backend {
 public:
  explicit TerminalBackend(TerminalNeeds needs) {
    auto probe = probeTerminal();
    if (probe.height < needs.rows || probe.width < needs.columns)
      throw std::runtime_error("the terminal must have at least " + std::to_string(needs.rows) +
                               " rows and " + std::to_string(needs.columns) + " columns");
    depth_ = colourDepthOf(probe.colours, std::getenv("NO_COLOR"));
    startupMode_ = modeFor(probe.width);
    startupRows_ = probe.height;
  }
  ~TerminalBackend() override { detach(); }

  void attach(Pc& pc) override {
    pc_ = &pc;
    session_ = std::make_unique<TerminalSession>([this] {
      return leftoverText(pc_->screen, pc_->video.geometry(), pc_->video.cursorRow());
    });
    screen_ = std::make_unique<TerminalScreen>(depth_, session_->size(), session_->takeOver());
    lastShownMs_ = clock_.milliseconds();
  }

  void detach() override {
    screen_.reset();
    session_.reset();
    pc_ = nullptr;
  }

  uint8_t startupMode() const override { return startupMode_; }
  int startupRows() const override { return startupRows_; }

  void waitForKey() override { waitUntil(std::nullopt); }
  bool waitForKey(uint32_t ms) override { return waitUntil(clock_.milliseconds() + ms); }

  // A look at the terminal is a system call. A busy core asks between every two steps
  // of its work, so the terminal is looked at once a millisecond at most: sooner than a
  // typed key could matter, and cheap enough that asking costs nothing.
  void pollKeys() override {
    uint64_t now = clock_.milliseconds();
    if (now != lastPolledMs_) {
      receive(0);
      lastPolledMs_ = now;
    }
    if (now - lastShownMs_ >= kShowIntervalMs) show();
  }

  // In slices, so a request to end waits no longer than one.
  void sleep(uint32_t ms) override {
    show();
    for (uint32_t slept = 0; slept < ms; slept += kSleepSliceMs) {
      actOnEndRequest();
      clock_.sleep(std::min(kSleepSliceMs, ms - slept));
    }
    actOnEndRequest();
  }

  void bell() override {
    if (session_) session_->bell();
  }

  Clock& clock() override { return clock_; }

 private:
  // Shows the screen, then waits for a key, a new size or the end (none: no end).
  bool waitUntil(std::optional<uint64_t> end) {
    show();
    resized_ = false;
    while (pc_->keyboard.empty() && !resized_) {
      uint64_t now = clock_.milliseconds();
      if (end && now >= *end) break;
      std::optional<uint64_t> until = decoder_.deadline();
      if (end && (!until || *end < *until)) until = end;
      receive(until ? int(*until > now ? *until - now : 0) : -1);
    }
    lastShownMs_ = clock_.milliseconds();
    return !pc_->keyboard.empty();
  }

  void show() {
    screen_->show(*pc_);
    lastShownMs_ = clock_.milliseconds();
  }

  // Takes what the terminal has sent, waiting up to timeoutMs for it (-1: no limit),
  // and hands the keys it completes to the keyboard.
  void receive(int timeoutMs) {
    actOnEndRequest();
    pollfd watched[3] = {{STDIN_FILENO, POLLIN, 0},
                         {session_->resizeSignal(), POLLIN, 0},
                         {session_->endSignal(), POLLIN, 0}};
    int ready = poll(watched, 3, timeoutMs);
    actOnEndRequest();
    if (ready > 0) {
      if (watched[1].revents & POLLIN) {
        session_->takeNewSize();
        TerminalSize size = session_->size();
        pc_->video.displayChanged(size.rows, modeFor(size.columns));
        resized_ = true;
        screen_->invalidate(size);
        show();
      }
      if (watched[0].revents) readInput();
    }
    type(decoder_.expire(clock_.milliseconds()));
  }

  // Everything waiting, so that a sequence is never timed out with its rest unread.
  void readInput() {
    char bytes[512];
    for (;;) {
      ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) hangUp();
      type(decoder_.feed({bytes, std::size_t(got)}, clock_.milliseconds()));
      pollfd more = {STDIN_FILENO, POLLIN, 0};
      if (std::size_t(got) < sizeof bytes || poll(&more, 1, 0) <= 0) return;
    }
  }

  // The terminal is gone: the program ends as it does when the line hangs up.
  [[noreturn]] void hangUp() {
    requestEnd(SIGHUP);
    actOnEndRequest();
    throw std::runtime_error("the terminal has gone");
  }

  uint8_t modeFor(int columns) const {
    return startupModeFor(columns, depth_ != ColourDepth::None);
  }

  void type(const std::vector<KeyWord>& keys) {
    for (KeyWord key : keys) {
      if (key == KeyWord::extended(scan::kPaste))
        pc_->keyboard.paste(decoder_.takePaste());
      else
        pc_->keyboard.type(key);
    }
  }

  RealClock clock_;
  ColourDepth depth_;
  uint8_t startupMode_;
  int startupRows_;
  bool resized_ = false;  // since the wait for a key began
  Pc* pc_ = nullptr;
  std::unique_ptr<TerminalSession> session_;
  std::unique_ptr<TerminalScreen> screen_;
  KeyDecoder decoder_;
  uint64_t lastShownMs_ = 0;
  uint64_t lastPolledMs_ = 0;
};

}  // namespace

std::unique_ptr<Backend> makeTerminalBackend(TerminalNeeds needs) {
  return std::make_unique<TerminalBackend>(needs);
}

}  // namespace pc
