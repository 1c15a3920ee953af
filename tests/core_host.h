// A host of the editing core for tests: it fills the ControlBlock as a host would, with
// whatever exit keys, error list, callbacks, window and video mode a test needs, and runs
// CoreEdit on a headless PC. While CoreEdit waits for a key the test may look at the
// WorkArea (core::wa()) and the screen.
#pragma once
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/command_loop.h"
#include "core/core_entries.h"
#include "core/work_area.h"
#include "platform/headless/headless_backend.h"

namespace core {

// Positions and columns in a failure message as their numbers.
inline void PrintTo(Position p, std::ostream* out) {
  *out << p.offset();
}
inline void PrintTo(Column c, std::ostream* out) {
  *out << c.index();
}

class CoreHost {
 public:
  using State = pc::HeadlessBackend::State;
  static constexpr int kRoutineReturned = 1000, kRoutineAbandoned = 1001;
  static constexpr uint8_t kFrontEndExitKeys[] = {2, 0x0B, 0x11, 2, 0x00, 0x44, 2, 0x0B, 0x13, 0};

  explicit CoreHost(std::string_view text = {}, uint8_t mode = 3, uint16_t workAreaSize = 0xFFE0)
      : machine_(mode), block_(std::size_t(workAreaSize) + 15) {
    control.WorkAreaSegment = block_.data();
    control.WorkAreaSize = workAreaSize;
    control.WindowRight = 0xFF;
    control.WindowBottom = 23;
    control.ModeFlags = kInsertMode | kAutoIndent;
    std::strcpy(fileName_, "C:\\TEST.TXT");
    control.FileNameBuffer = FarPtr::to(fileName_);
    control.KeyQueue = FarPtr::to(keyQueue_);
    control.ErrorList = FarPtr::to(errorList_.data());
    control.Settings = &settings_;
    control.ExitKeys = kFrontEndExitKeys;
    settings_ = {{4, 0, 0x41}, 5, &display_, nullptr, ""};
    display_ = {1,
                0,
                0,
                79,
                24,
                0xFF,
                ByteFlag{},
                {0x0F, 0x07, 0x07, 0x70},
                {0x0F, 0x07, 0x07, 0x70},
                {0x1E, 0x70, 0x70, 0x70}};
    CoreInit(control);
    load(text);
  }

  pc::HeadlessPc& machine() { return machine_; }
  pc::HeadlessBackend& backend() { return machine_.backend(); }
  EditorSettings& settings() { return settings_; }
  DisplaySettings& display() { return display_; }
  std::vector<uint8_t>& errorList() { return errorList_; }

  // Puts a text at TextStart and binds the core to it.
  void load(std::string_view text) {
    if (!text.empty()) std::memcpy(control.TextStart.address(), text.data(), text.size());
    control.TextLength = uint16_t(text.size());
    CoreReset(control);
  }
  std::string text() const {
    return std::string(reinterpret_cast<const char*>(control.TextStart.address()),
                       control.TextLength);
  }

  // Runs CoreEdit with these keys until it returns or waits for more.
  State edit(std::string_view keys = {}) {
    backend().type(keys);
    return backend().run([this] { return int(CoreEdit(control)); });
  }
  // Runs core routines as a command would, after the loop's entry steps; an exit key
  // ends it as LeaveCore does, and its code is the result.
  State command(std::function<void()> routine) {
    return backend().run([this, routine = std::move(routine)] {
      return int(RunEntry(control, nullptr, [&]() -> int16_t {
        try {
          EnterEdit();
          routine();
        } catch (const LeaveSignal& leave) {
          return leave.exitCode;
        } catch (const AbandonSignal&) {
          return kRoutineAbandoned;
        }
        return kRoutineReturned;
      }));
    });
  }
  // The text as the core holds it during a command: with the appended CR, without the
  // sentinel. Only while the core runs (paused), since an entry's return turns positions
  // back into offsets.
  static std::string coreText() {
    WorkArea& w = wa();
    return std::string(reinterpret_cast<const char*>(&w.at(w.textStart())),
                       w.textEnd() - w.textStart());
  }
  State type(std::string_view keys) { return backend().proceed(keys); }
  int exitCode() const { return machine_.backend().exitCode(); }

  // Markers are positions in the WorkArea; these take and give text offsets.
  void setMarker(int i, uint16_t offset) { wa().Marker[i] = wa().textStart() + offset; }
  uint16_t marker(int i) const { return uint16_t(wa().Marker[i] - wa().textStart()); }

  std::string row(int r) const { return machine_.text(r); }
  std::string trimmed(int r) const {
    std::string text = row(r);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  uint8_t attribute(int r, int c) const { return machine_.attribute(r, c); }

  ControlBlock control{};

 private:
  pc::HeadlessPc machine_;
  std::vector<uint8_t> block_;
  char fileName_[72] = {};
  uint8_t keyQueue_[256] = {};
  std::vector<uint8_t> errorList_ = std::vector<uint8_t>(8, 0);
  EditorSettings settings_{};
  DisplaySettings display_{};
};

}  // namespace core
