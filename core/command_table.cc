// The routine each handler-table value names: value n is slot n's own routine.
#include "core/command_table.h"

#include "core/command_loop.h"
#include "core/cursor_commands.h"
#include "core/edit_commands.h"
#include "core/error_navigation.h"
#include "core/install_area.h"

namespace core {
namespace {

void NoOp() {}

using Routine = void (*)();

// Slots whose commands are not built yet run the do-nothing routine.
constexpr Routine kRoutines[kSlotCount + 1] = {
    NewLine,
    CharLeft,
    CharRight,
    WordLeft,
    WordRight,
    LineUp,
    LineDown,
    ScrollUp,
    ScrollDown,
    PageUp,
    PageDown,
    LineStart,
    LineEnd,
    ScreenTop,
    ScreenBottom,
    FileStart,
    FileEnd,
    NoOp,
    NoOp,
    PreviousError,
    NextError,
    NoOp,  // GotoBlockBegin
    NoOp,  // GotoBlockEnd
    GotoPreviousPosition,
    NoOp,  // GotoMarker0
    NoOp,  // GotoMarker1
    NoOp,  // GotoMarker2
    NoOp,  // GotoMarker3
    ToggleInsert,
    InsertLine,
    DeleteLine,
    DeleteToLineEnd,
    DeleteWord,
    DeleteChar,
    DeleteCharLeft,
    NoOp,  // MarkBlockBegin
    NoOp,  // MarkBlockEnd
    NoOp,  // MarkWord
    NoOp,  // HideBlock
    NoOp,  // SetMarker0
    NoOp,  // SetMarker1
    NoOp,  // SetMarker2
    NoOp,  // SetMarker3
    NoOp,  // CopyBlock
    NoOp,  // MoveBlock
    NoOp,  // DeleteBlock
    NoOp,  // ReadBlock
    NoOp,  // WriteBlock
    NoOp,
    NoOp,  // PrintBlock
    Done,
    Tab,
    ToggleAutoIndent,
    ToggleTabMode,
    NoOp,
    NoOp,
    NoOp,
    NoOp,
    RestoreLine,
    NoOp,  // Find
    NoOp,  // FindReplace
    NoOp,  // FindNext
    LiteralChar,
    NoOp,  // kNoOpHandler
};

}  // namespace

void RunHandler(uint16_t handler) {
  if (handler <= kNoOpHandler) kRoutines[handler]();
}

}  // namespace core
