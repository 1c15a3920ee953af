// A program run on a pseudo-terminal of its own: keys go in, and what it writes to the
// terminal is collected with the time each part arrived.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

struct PtyLaunch {
  std::string program;
  std::vector<std::string> arguments;
  std::string directory;                 // the program starts here
  std::vector<std::string> environment;  // the whole environment, NAME=value each
  int rows = 25;
  int columns = 80;
};

class PtySession {
 public:
  explicit PtySession(const PtyLaunch& launch);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void send(std::string_view bytes);
  // Collects output until none has come for quietMs, or capMs have passed since the
  // call, and returns what came. A program that says nothing is quiet from the start.
  std::string settle(int quietMs, int capMs);

  // Milliseconds from the fork; empty until anything has come.
  std::optional<double> msToFirstByte() const;
  std::optional<double> msToLastByte() const;
  // When the latest byte came; empty until anything has.
  std::optional<Clock::time_point> lastByteAt() const { return lastByte_; }
  // Everything the program has written so far.
  const std::string& output() const { return output_; }

  // The program's resident high-water mark (VmHWM) in KiB, while it runs.
  std::optional<long> peakResidentKiB() const;
  // Whether the program has not ended yet (an end found here is collected).
  bool running();
  // Waits up to capMs for the program to end (collecting its last output); false if it
  // is still running.
  bool waitForExit(int capMs);
  // How the program ended, as waitpid reports it; only after it has.
  int exitStatus() const { return status_; }

 private:
  double msSinceFork(Clock::time_point when) const;

  pid_t pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
  int status_ = 0;
  bool closed_ = false;  // the program's side of the terminal is gone
  Clock::time_point forked_;
  std::optional<Clock::time_point> firstByte_, lastByte_;
  std::string output_;
};

}  // namespace bench
