// The editing core on a headless PC without the front end: the test owns the control
// record, so it can place the cursor and the block before CoreEdit and read them after.
#pragma once
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/control_block.h"
#include "core/core_entries.h"
#include "core/work_area.h"
#include "platform/headless_backend.h"

namespace core {

class CoreSession {
 public:
  using State = pc::HeadlessBackend::State;
  static constexpr uint16_t kAreaSize = 0x4000;

  explicit CoreSession(std::string_view text, uint16_t modeFlags = kInsertMode | kAutoIndent) {
    control_.WindowLeft = 0;
    control_.WindowTop = 0;
    control_.WindowRight = 0xFF;
    control_.WindowBottom = 23;
    control_.WorkAreaSegment = paragraphs_[0].bytes;
    control_.WorkAreaSize = kAreaSize;
    control_.ModeFlags = modeFlags;
    control_.ErrorList = {0xFFFF, nullptr};
    control_.Settings = &settings_;
    settings_ = {{0, 0, 0}, 5, &display_, nullptr, ".TXT"};
    display_ = {1, 0, 0, 80, 25, 0xFF, 0, {0x0F, 0x07, 0x07, 0x70}, {0x0F, 0x07, 0x07, 0x70}, {0x1E, 0x70, 0x70, 0x70}};
    CoreInit(control_);
    std::memcpy(control_.TextStart.address(), text.data(), text.size());
    control_.TextLength = uint16_t(text.size());
    CoreReset(control_);
  }

  ControlBlock& control() { return control_; }
  WorkArea& area() { return *reinterpret_cast<WorkArea*>(paragraphs_[0].bytes); }
  void setMarker(int i, uint16_t offset) { area().Marker[i] = uint16_t(area().textStart() + offset); }
  uint16_t marker(int i) { return uint16_t(area().Marker[i] - area().textStart()); }

  // Runs CoreEdit with these keys until it returns or waits for more.
  State edit(std::string_view keys = {}) {
    machine_.backend().type(keys);
    return machine_.backend().run([this] { return exitCode_ = CoreEdit(control_); });
  }
  State type(std::string_view keys) { return machine_.backend().proceed(keys); }
  int16_t exitCode() const { return exitCode_; }
  // The text as CoreEdit handed it back, without its closing 1Ah.
  std::string text() const {
    return std::string(reinterpret_cast<const char*>(control_.TextStart.address()), control_.TextLength);
  }

  pc::HeadlessPc& machine() { return machine_; }
  std::string row(int r) const { return machine_.text(r); }

 private:
  pc::HeadlessPc machine_;
  // The WorkArea starts on a 16-byte boundary, as a segment does.
  struct alignas(16) Paragraph {
    uint8_t bytes[16];
  };
  std::unique_ptr<Paragraph[]> paragraphs_ = std::make_unique<Paragraph[]>(kAreaSize / 16);
  ControlBlock control_{};
  EditorSettings settings_{};
  DisplaySettings display_{};
  int16_t exitCode_ = 0;
};

}  // namespace core
