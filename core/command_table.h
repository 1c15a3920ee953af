// The 63 command slots: their keys as shipped, and the routine each handler value names.
#pragma once
#include <cstdint>

namespace core {

enum Slot : uint8_t {
  kSlotNewLine = 0,
  kSlotCharLeft,
  kSlotCharRight,
  kSlotWordLeft,
  kSlotWordRight,
  kSlotLineUp,
  kSlotLineDown,
  kSlotScrollUp,
  kSlotScrollDown,
  kSlotPageUp,
  kSlotPageDown,
  kSlotLineStart,
  kSlotLineEnd,
  kSlotScreenTop,
  kSlotScreenBottom,
  kSlotFileStart,
  kSlotFileEnd,
  kSlotNoOp17,
  kSlotNoOp18,
  kSlotPreviousError,
  kSlotNextError,
  kSlotGotoBlockBegin,
  kSlotGotoBlockEnd,
  kSlotGotoPreviousPosition,
  kSlotGotoMarker0,
  kSlotGotoMarker1,
  kSlotGotoMarker2,
  kSlotGotoMarker3,
  kSlotToggleInsert,
  kSlotInsertLine,
  kSlotDeleteLine,
  kSlotDeleteToLineEnd,
  kSlotDeleteWord,
  kSlotDeleteChar,
  kSlotDeleteCharLeft,
  kSlotMarkBlockBegin,
  kSlotMarkBlockEnd,
  kSlotMarkWord,
  kSlotHideBlock,
  kSlotSetMarker0,
  kSlotSetMarker1,
  kSlotSetMarker2,
  kSlotSetMarker3,
  kSlotCopyBlock,
  kSlotMoveBlock,
  kSlotDeleteBlock,
  kSlotReadBlock,
  kSlotWriteBlock,
  kSlotNoOp48,
  kSlotPrintBlock,
  kSlotDone,
  kSlotTab,
  kSlotToggleAutoIndent,
  kSlotToggleTabMode,
  kSlotNoOp54,
  kSlotNoOp55,
  kSlotNoOp56,
  kSlotNoOp57,
  kSlotRestoreLine,
  kSlotFind,
  kSlotFindReplace,
  kSlotFindNext,
  kSlotLiteralChar,
};

// Key bytes of one key-table entry; a single FFh means the slot has no key there.
struct KeyBytes {
  uint8_t length;
  uint8_t bytes[3];
};

struct CommandEntry {
  const char* name;
  KeyBytes primary;
  KeyBytes secondary;
  uint16_t handler;  // a slot number, or kNoOpHandler
};

extern const CommandEntry (&kCommandTable)[63];

// Runs the routine a handler-table value names; unknown values do nothing.
void RunHandler(uint16_t handler);

}  // namespace core
