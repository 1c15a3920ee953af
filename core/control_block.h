// The record that crosses between a host and the editing core, with the two settings
// records it points to. Far pointers are real pointers here; the core copies the record
// byte for byte on every entry and exit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/byte_flag.h"

namespace core {

// The text starts this far into the WorkArea, behind the core's state.
constexpr uint16_t kTextOffset = 0x05F5;

// Mode bits in the low byte of ModeFlags.
enum ModeBit : uint16_t {
  kInsertMode = 0x01,
  kAutoIndent = 0x02,
  kTabMode = 0x08,
  kBlockShown = 0x10,
  kResumeEdit = 0x20,
  kStartAtError = 0x40,
};

// Bit 0 of ChangeFlags: the text changed since it was loaded or last saved.
constexpr uint16_t kTextChanged = 0x01;

// A pointer given as an offset into a segment, as the host and the core exchange them:
// TextStart is (WorkArea, 05F5h), so the core can tell text offsets from positions.
struct FarPtr {
  uint16_t offset = 0;
  uint8_t* segment = nullptr;  // nil when null

  uint8_t* address() const { return segment ? segment + offset : nullptr; }
  static FarPtr to(void* p) { return {0, static_cast<uint8_t*>(p)}; }
};

// Callbacks run in the host's data context, which the entry frame hands them back.
using PollProcedure = void (*)(void* hostContext, uint16_t lockChanged, uint16_t lockBits);
using ErrorTextProcedure = const char* (*)(void* hostContext, uint16_t errorNumber);

struct DisplaySettings {
  uint8_t Unused;
  uint8_t ConsoleLeft, ConsoleTop, ConsoleRight, ConsoleBottom;  // right and bottom are + 1
  uint8_t VideoMode;                                             // FFh = keep the current mode
  ByteFlag SnowCheck;  // wait for the horizontal retrace before each store
  uint8_t MonoPalette[4], BwPalette[4], ColourPalette[4];
};
static_assert(sizeof(DisplaySettings) == 19);

struct EditorSettings {
  uint8_t Unused[3];
  uint8_t DelayFactor;
  DisplaySettings* Display;
  const uint8_t* InstallAreaPtr;  // output of CoreInit
  const char* DefaultExtension;   // NUL-terminated, dot included; at most 7 characters
};

// What a host's exit key does, for the key help and the hint after a prefix key.
struct ExitKeyName {
  const char* name;  // "Quit"
  const char* hint;  // "quit", for the hint when the key follows a prefix key
};

struct ControlBlock {
  uint8_t WindowLeft, WindowTop, WindowRight, WindowBottom;
  uint8_t* WorkAreaSegment;  // the WorkArea's first byte, on a 16-byte boundary
  uint16_t WorkAreaSize;
  uint16_t ModeFlags;
  FarPtr FileNameBuffer;  // 72 bytes: the qualified name, NUL-terminated
  FarPtr KeyQueue;        // 256 bytes: keys to take before the keyboard, NUL-terminated
  FarPtr ErrorList;       // offset FFFFh = no list
  ErrorTextProcedure ErrorTextProc;
  PollProcedure PollProc;
  FarPtr TextStart;
  uint16_t TextLimit;
  EditorSettings* Settings;
  const uint8_t* ExitKeys;  // length-prefixed key sequences, a 0 length ends the list
  uint16_t TextLength;
  uint16_t CursorOffset;
  uint16_t BlockBegin, BlockEnd;
  uint16_t ChangeFlags;
  const ExitKeyName* ExitKeyNames;  // one for each ExitKeys entry; null when unnamed
};
static_assert(std::is_trivially_copyable_v<ControlBlock>);

// True when the offsets rise: the fields of a record stand in the order given. Hosts and
// the core agree on that order, so a field moved breaks the build.
template <std::size_t N>
constexpr bool InOrder(const std::size_t (&offsets)[N]) {
  for (std::size_t i = 1; i < N; ++i)
    if (offsets[i] <= offsets[i - 1]) return false;
  return true;
}
static_assert(
    InOrder({offsetof(ControlBlock, WindowLeft),      offsetof(ControlBlock, WindowTop),
             offsetof(ControlBlock, WindowRight),     offsetof(ControlBlock, WindowBottom),
             offsetof(ControlBlock, WorkAreaSegment), offsetof(ControlBlock, WorkAreaSize),
             offsetof(ControlBlock, ModeFlags),       offsetof(ControlBlock, FileNameBuffer),
             offsetof(ControlBlock, KeyQueue),        offsetof(ControlBlock, ErrorList),
             offsetof(ControlBlock, ErrorTextProc),   offsetof(ControlBlock, PollProc),
             offsetof(ControlBlock, TextStart),       offsetof(ControlBlock, TextLimit),
             offsetof(ControlBlock, Settings),        offsetof(ControlBlock, ExitKeys),
             offsetof(ControlBlock, TextLength),      offsetof(ControlBlock, CursorOffset),
             offsetof(ControlBlock, BlockBegin),      offsetof(ControlBlock, BlockEnd),
             offsetof(ControlBlock, ChangeFlags)}));

}  // namespace core
