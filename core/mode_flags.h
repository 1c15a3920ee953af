// The mode bits of the ControlBlock, read and set by name; each accessor changes
// nothing else.
#pragma once
#include "core/undo_history.h"
#include "core/work_area.h"

namespace core {

inline bool InsertModeOn() {
  return wa().Control.ModeFlags & kInsertMode;
}
inline bool AutoIndentOn() {
  return wa().Control.ModeFlags & kAutoIndent;
}
inline bool TabModeOn() {
  return wa().Control.ModeFlags & kTabMode;
}
inline bool BlockShown() {
  return wa().Control.ModeFlags & kBlockShown;
}
inline void ShowBlock() {
  wa().Control.ModeFlags |= kBlockShown;
}
inline void MarkChanged() {
  wa().Control.ChangeFlags |= kTextChanged;
  NoteTextChanged();
}

}  // namespace core
