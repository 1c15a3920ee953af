// A key as the PC keyboard reports it: a character code and a scan code.
#pragma once
#include <cstdint>

namespace pc {

struct KeyWord {
  uint8_t character = 0;  // 00h for keys without one (cursor, function, Alt keys)
  uint8_t scan = 0;       // the PC scan code; meaningful to programs only when character is 00h

  static constexpr KeyWord ascii(uint8_t c) { return {c, 0}; }
  static constexpr KeyWord extended(uint8_t scan) { return {0, scan}; }
  constexpr bool isExtended() const { return character == 0 && scan != 0; }
  friend constexpr bool operator==(KeyWord, KeyWord) = default;
};

// PC scan codes of the keys that have no character code.
namespace scan {
constexpr uint8_t kShiftTab = 0x0F;
constexpr uint8_t kF1 = 0x3B, kF2 = 0x3C, kF3 = 0x3D, kF4 = 0x3E, kF5 = 0x3F, kF6 = 0x40,
                  kF7 = 0x41, kF8 = 0x42, kF9 = 0x43, kF10 = 0x44, kF11 = 0x85, kF12 = 0x86;
constexpr uint8_t kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B, kRight = 0x4D, kEnd = 0x4F,
                  kDown = 0x50, kPgDn = 0x51, kIns = 0x52, kDel = 0x53;
constexpr uint8_t kShiftF1 = 0x54, kShiftF11 = 0x87;  // Shift-F1 to F10 run on from 54h
constexpr uint8_t kCtrlF1 = 0x5E, kCtrlF11 = 0x89;    // Ctrl-F1 to F10 run on from 5Eh
constexpr uint8_t kAltF1 = 0x68, kAltF11 = 0x8B;      // Alt-F1 to F10 run on from 68h
constexpr uint8_t kCtrlLeft = 0x73, kCtrlRight = 0x74, kCtrlEnd = 0x75, kCtrlPgDn = 0x76,
                  kCtrlHome = 0x77, kCtrlPgUp = 0x84, kCtrlUp = 0x8D, kCtrlDown = 0x91,
                  kCtrlIns = 0x92, kCtrlDel = 0x93;
constexpr uint8_t kCtrlAt = 0x03;  // Ctrl-@ (Ctrl-2) gives 00h and this scan code
// No key has it: the key word announces a paste, whose text waits in the keyboard's
// paste buffer.
constexpr uint8_t kPaste = 0xFE;
}  // namespace scan

}  // namespace pc
