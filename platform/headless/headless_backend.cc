/*
 * Runs a program under a test on a thread of its own, with one of the two moving at a time.
 * Handing over the turn blocks the test until the program wants a key and the script is empty, or
 * until it ends. The mutex guards the turn; the script and the screen are used without it, because
 * the other side is waiting then. A program still paused at the end is stopped by an exception
 * thrown from its wait for a key.
 */
#include "platform/headless/headless_backend.h"

#include <stdexcept>
#include <utility>

#include "platform/pc/cp437.h"
#include "platform/pc/display_mode.h"
#include "platform/pc/key_names.h"

namespace pc {
namespace {
// Thrown into a paused program to end it when the test is done with it.
struct StopProgram {};
}  // namespace

HeadlessBackend::~HeadlessBackend() {
  detach();
}

void HeadlessBackend::detach() {
  // Nothing to end when no program was started or a finished one has already been joined.
  if (!program_.joinable()) return;
  {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    turn_ = Turn::Program;
  }
  turnChanged_.notify_all();
  program_.join();
}

void HeadlessBackend::sleep(uint32_t ms) {
  // The screen is kept as it stands when the pause begins, before the clock moves on.
  pauses_.push_back({ms, screenRows(*pc_)});
  clock_.sleep(ms);
}

void HeadlessBackend::type(std::string_view keys) {
  for (KeyWord k : parseKeys(keys))
    script_.push_back(k);
}

void HeadlessBackend::typeAhead(std::string_view keys) {
  for (KeyWord k : parseKeys(keys))
    pc_->keyboard.type(k);
}

void HeadlessBackend::typeAheadOnLook(std::function<bool()> when, std::string_view keys) {
  typedWhen_ = std::move(when);
  typedOnLook_ = parseKeys(keys);
}

void HeadlessBackend::pollKeys() {
  if (!typedWhen_ || !typedWhen_()) return;
  // Cleared before typing, so the keys go in once even if the condition stays true.
  typedWhen_ = nullptr;
  for (KeyWord k : typedOnLook_)
    pc_->keyboard.type(k);
}

void HeadlessBackend::resizeDisplay(int rows, int columns) {
  pc_->video.displayChanged(rows, startupModeFor(columns, mode_ != 7 && mode_ != 0));
}

void HeadlessBackend::paste(std::string text) {
  // The marker holds the paste's place among the typed keys, while its text waits in a queue of
  // its own.
  script_.push_back(KeyWord::extended(scan::kPaste));
  scriptedPastes_.push_back(std::move(text));
}

void HeadlessBackend::waitForKey() {
  if (script_.empty()) {
    // Off the program's thread there is no test to hand the turn to, so waiting would never end.
    if (std::this_thread::get_id() != programId_)
      throw std::runtime_error("the program waits for a key, and the script has none left");
    std::unique_lock lock(mutex_);
    state_ = State::Paused;
    turn_ = Turn::Test;
    turnChanged_.notify_all();
    turnChanged_.wait(lock, [&] { return turn_ == Turn::Program; });
    if (stopping_) throw StopProgram{};
    if (script_.empty()) return;  // the keyboard is asked again, and pauses again
  }
  handOutKey();
}

bool HeadlessBackend::waitForKey(uint32_t ms) {
  if (script_.empty()) {
    // No key can arrive during the wait, so its full time passes on the clock at once.
    clock_.sleep(ms);
    return false;
  }
  handOutKey();
  return true;
}

void HeadlessBackend::handOutKey() {
  KeyWord key = script_.front();
  script_.pop_front();
  // A paste key typed without a waiting text goes in as an ordinary key.
  if (key == KeyWord::extended(scan::kPaste) && !scriptedPastes_.empty()) {
    pc_->keyboard.paste(std::move(scriptedPastes_.front()));
    scriptedPastes_.pop_front();
  } else {
    pc_->keyboard.type(key);
  }
}

void HeadlessBackend::handOver() {
  std::unique_lock lock(mutex_);
  turn_ = Turn::Program;
  turnChanged_.notify_all();
  turnChanged_.wait(lock, [&] { return turn_ == Turn::Test; });
}

HeadlessBackend::State HeadlessBackend::run(std::function<int()> program) {
  if (program_.joinable()) throw std::logic_error("a program is already running");
  state_ = State::Idle;
  turn_ = Turn::Test;
  program_ = std::thread([this, program = std::move(program)] {
    {
      // Held back until the test hands over, by which time the thread's id is stored for
      // waitForKey to compare.
      std::unique_lock lock(mutex_);
      turnChanged_.wait(lock, [&] { return turn_ == Turn::Program; });
    }
    int code = 0;
    bool finished = false;
    try {
      code = program();
      finished = true;
    } catch (const StopProgram&) {
    }
    std::unique_lock lock(mutex_);
    if (finished) {
      exitCode_ = code;
      state_ = State::Finished;
    }
    turn_ = Turn::Test;
    turnChanged_.notify_all();
  });
  {
    std::unique_lock lock(mutex_);
    programId_ = program_.get_id();
  }
  handOver();
  // Joining a finished program here lets run be called again; a paused one keeps its thread for
  // proceed.
  if (state_ == State::Finished) program_.join();
  return state_;
}

HeadlessBackend::State HeadlessBackend::proceed(std::string_view keys) {
  type(keys);
  // Without a paused program the keys just stay in the script.
  if (state_ != State::Paused) return state_;
  handOver();
  if (state_ == State::Finished) program_.join();
  return state_;
}

namespace {
std::string rowText(const Pc& pc, int row) {
  auto g = pc.video.geometry();
  std::string bytes;
  // A cell is two bytes, character then attribute: at 160 bytes a row, row 1, column 3 has its
  // character at 166 and its attribute at 167.
  for (int c = 0; c < g.columns; ++c)
    bytes += char(pc.screen.at(g.segment, uint16_t(row * g.bytesPerRow() + 2 * c)));
  return cp437ToUtf8(bytes);
}
}  // namespace

std::vector<std::string> screenRows(const Pc& pc) {
  std::vector<std::string> rows;
  for (int r = 0; r < pc.video.geometry().rows; ++r)
    rows.push_back(rowText(pc, r));
  return rows;
}

std::string HeadlessPc::text(int row) const {
  return rowText(pc_, row);
}

std::vector<std::string> HeadlessPc::screenText() const {
  return screenRows(pc_);
}

std::vector<uint8_t> HeadlessPc::attributes(int row) const {
  auto g = pc_.video.geometry();
  std::vector<uint8_t> out;
  for (int c = 0; c < g.columns; ++c)
    out.push_back(pc_.screen.at(g.segment, uint16_t(row * g.bytesPerRow() + 2 * c + 1)));
  return out;
}

uint8_t HeadlessPc::attribute(int row, int column) const {
  // A column outside the row throws std::out_of_range.
  return attributes(row).at(column);
}

}  // namespace pc
