// A PC without a terminal, for tests: keys come from a script, time is virtual, and
// the screen is read back from screen memory.
//
// A program runs on a thread of its own. When it waits for a key and the script has
// none left, it pauses there and the test regains control with all state intact; the
// test may look at the screen, type more keys and let it go on.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/pc/backend.h"
#include "platform/pc/clock.h"
#include "platform/pc/key_word.h"
#include "platform/pc/pc.h"

namespace pc {

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(uint8_t startupMode = 3, int startupRows = 25)
      : mode_(startupMode), rows_(startupRows) {}
  ~HeadlessBackend() override;

  void attach(Pc& pc) override { pc_ = &pc; }
  void detach() override;
  uint8_t startupMode() const override { return mode_; }
  int startupRows() const override { return rows_; }
  void waitForKey() override;
  // Keys left in the script come at once; without any, the time passes with no key.
  bool waitForKey(uint32_t ms) override;
  void pollKeys() override;
  void sleep(uint32_t ms) override;
  void bell() override { ++bells_; }
  VirtualClock& clock() override { return clock_; }

  // Keys for the program, one handed over each time it waits for a key, as a user types.
  void type(std::string_view keys);
  // Keys put straight into the keyboard buffer, as if typed ahead while the program worked.
  void typeAhead(std::string_view keys);
  // The same the first time the program looks for a key with none there and `when` holds,
  // as if typed in the middle of long work.
  void typeAheadOnLook(std::function<bool()> when, std::string_view keys);
  // The display takes a new size, as a terminal window does; the program notices it when it
  // next waits for a key. A display without colour stays without.
  void resizeDisplay(int rows, int columns);
  // A paste for the program, after the keys typed so far, as the terminal's decoder hands
  // it over: code page 437 characters and tabs, lines ended by CR.
  void paste(std::string text);

  enum class State { Idle, Paused, Finished };
  // Runs the program until it ends or waits for a key the script does not hold.
  State run(std::function<int()> program);
  // Types keys and lets a paused program go on until it ends or waits again.
  State proceed(std::string_view keys = {});
  State state() const { return state_; }
  int exitCode() const { return exitCode_; }

  int bells() const { return bells_; }

  // What the screen showed during each pause, so a message shown for a while can be read.
  struct Pause {
    uint32_t ms;
    std::vector<std::string> screen;
  };
  const std::vector<Pause>& pauses() const { return pauses_; }
  std::size_t keysLeft() const { return script_.size(); }

 private:
  enum class Turn { Test, Program };
  void handOver();    // on the test's thread: let the program run until it hands back
  void handOutKey();  // the script's next key (or paste) into the keyboard buffer

  uint8_t mode_;
  int rows_;
  Pc* pc_ = nullptr;
  VirtualClock clock_;
  std::deque<KeyWord> script_;
  std::deque<std::string> scriptedPastes_;  // one for each paste key word in the script
  std::function<bool()> typedWhen_;         // none: nothing typed in the middle of work
  std::vector<KeyWord> typedOnLook_;
  int bells_ = 0;
  std::vector<Pause> pauses_;

  std::thread program_;
  std::thread::id programId_;
  std::mutex mutex_;
  std::condition_variable turnChanged_;
  Turn turn_ = Turn::Test;
  bool stopping_ = false;
  State state_ = State::Idle;
  int exitCode_ = 0;
};

// The visible screen of a PC as UTF-8 rows, each byte shown as its glyph.
std::vector<std::string> screenRows(const Pc& pc);

// A headless PC with its screen read back as text.
class HeadlessPc {
 public:
  explicit HeadlessPc(uint8_t startupMode = 3, int startupRows = 25)
      : backend_(startupMode, startupRows), pc_(backend_) {}

  Pc& pc() { return pc_; }
  HeadlessBackend& backend() { return backend_; }
  const HeadlessBackend& backend() const { return backend_; }

  // Row r (0-based) of the visible screen as UTF-8, each byte shown as its glyph.
  std::string text(int row) const;
  std::vector<std::string> screenText() const;
  // The attribute of each cell of row r.
  std::vector<uint8_t> attributes(int row) const;
  uint8_t attribute(int row, int column) const;

 private:
  HeadlessBackend backend_;
  Pc pc_;
};

}  // namespace pc
