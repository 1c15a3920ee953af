// The routine each handler-table value names: value n is slot n's own routine.
#include "core/command_table.h"

#include "core/block_commands.h"
#include "core/block_files.h"
#include "core/command_loop.h"
#include "core/cursor_commands.h"
#include "core/edit_commands.h"
#include "core/error_navigation.h"
#include "core/find_replace.h"
#include "core/install_area.h"

namespace core {
namespace {

void NoOp() {}

using Routine = void (*)();

// The unbound slots have no routine of their own: theirs does nothing, like value 63.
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
    GotoBlockBegin,
    GotoBlockEnd,
    GotoPreviousPosition,
    GotoMarker0,
    GotoMarker1,
    GotoMarker2,
    GotoMarker3,
    ToggleInsert,
    InsertLine,
    DeleteLine,
    DeleteToLineEnd,
    DeleteWord,
    DeleteChar,
    DeleteCharLeft,
    MarkBlockBegin,
    MarkBlockEnd,
    MarkWord,
    HideBlock,
    SetMarker0,
    SetMarker1,
    SetMarker2,
    SetMarker3,
    CopyBlock,
    MoveBlock,
    DeleteBlock,
    ReadBlock,
    WriteBlock,
    NoOp,
    PrintBlock,
    Done,
    Tab,
    ToggleAutoIndent,
    ToggleTabMode,
    NoOp,
    NoOp,
    NoOp,
    NoOp,
    RestoreLine,
    Find,
    FindReplace,
    FindNext,
    LiteralChar,
    NoOp,  // kNoOpHandler
};

}  // namespace

void RunHandler(uint16_t handler) {
  if (handler <= kNoOpHandler) kRoutines[handler]();
}

}  // namespace core
