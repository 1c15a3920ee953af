// A KSEDIT session on a headless PC, with drive C: in a directory of the test's own.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "editor/front_end.h"
#include "editor/program_entry.h"
#include "platform/headless/headless_backend.h"
#include "platform/pc/screen_console.h"
#include "tests/temp_dir.h"

namespace editor {

// Saves every text as DOS text, so the saved file is the core's text as it is.
inline constexpr TextOptions kSavedAsDos{false, pc::LineEnds::Dos};

class EditorSession {
 public:
  using State = pc::HeadlessBackend::State;

  explicit EditorSession(uint8_t mode = 3, TextOptions options = {}, int rows = 25)
      : machine_(mode, rows), console_(machine_.pc()), frontEnd_(machine_.pc(), console_, options) {
    machine_.pc().dos.mountC(dir_.path());
  }
  // A screen of these rows.
  EditorSession(uint8_t mode, int rows) : EditorSession(mode, TextOptions{}, rows) {}

  pc::TempDir& dir() { return dir_; }
  pc::HeadlessPc& machine() { return machine_; }
  pc::Pc& pc() { return machine_.pc(); }
  FrontEnd& frontEnd() { return frontEnd_; }

  // Starts the program with this first argument and these keys; returns when it ends
  // or waits for a key the script does not hold.
  State start(std::string argument, std::string_view keys = {}) {
    machine_.backend().type(keys);
    return machine_.backend().run(
        [this, argument] { return RunProgram(console_, frontEnd_, argument); });
  }
  State type(std::string_view keys) { return machine_.backend().proceed(keys); }
  State state() const { return machine_.backend().state(); }

  std::string row(int r) const { return machine_.text(r); }
  // Row r without its trailing blanks.
  std::string trimmed(int r) const {
    std::string text = row(r);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  std::vector<std::string> rows(int first, int last) const {
    std::vector<std::string> out;
    for (int r = first; r <= last; ++r)
      out.push_back(trimmed(r));
    return out;
  }
  uint8_t attribute(int r, int c) const { return machine_.attribute(r, c); }
  std::pair<int, int> cursor() { return {pc().video.cursorRow(), pc().video.cursorColumn()}; }

 private:
  pc::TempDir dir_;
  pc::HeadlessPc machine_;
  pc::ScreenConsole console_;
  FrontEnd frontEnd_;
};

// The bottom row as the screen showed it during each pause, and for how long.
inline std::vector<std::pair<std::string, uint32_t>> bottomRowMessages(EditorSession& s) {
  std::vector<std::pair<std::string, uint32_t>> out;
  for (const auto& pause : s.machine().backend().pauses()) {
    std::string row = pause.screen[24];
    out.emplace_back(row.erase(row.find_last_not_of(' ') + 1), pause.ms);
  }
  return out;
}

}  // namespace editor
