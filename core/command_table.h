// The command set: one row per slot with its name, the keys it ships with and its routine.
// The slot is the row's index; the InstallArea's key and handler tables are built from
// the rows. A new command is a new row here and its routine in its family's file.
#pragma once
#include <cstdint>
#include <iterator>
#include <string_view>

namespace core {

// The command routines, each defined in its family's file.
void NewLine();
void CharLeft();
void CharRight();
void WordLeft();
void WordRight();
void LineUp();
void LineDown();
void ScrollUp();
void ScrollDown();
void PageUp();
void PageDown();
void LineStart();
void LineEnd();
void ScreenTop();
void ScreenBottom();
void FileStart();
void FileEnd();
void Undo();
void Redo();
void PreviousError();
void NextError();
void GotoBlockBegin();
void GotoBlockEnd();
void GotoPreviousPosition();
void GotoMarker0();
void GotoMarker1();
void GotoMarker2();
void GotoMarker3();
void ToggleInsert();
void InsertLine();
void DeleteLine();
void DeleteToLineEnd();
void DeleteWord();
void DeleteChar();
void DeleteCharLeft();
void MarkBlockBegin();
void MarkBlockEnd();
void MarkWord();
void HideBlock();
void SetMarker0();
void SetMarker1();
void SetMarker2();
void SetMarker3();
void CopyBlock();
void MoveBlock();
void DeleteBlock();
void ReadBlock();
void WriteBlock();
void PrintBlock();
void Done();
void Tab();
void ToggleAutoIndent();
void ToggleTabMode();
void RestoreLine();
void Find();
void FindReplace();
void FindNext();
void LiteralChar();
void Help();
// The routine of the unbound slots.
inline void NoOp() {}

struct CommandRow {
  std::string_view name;
  // The shipped keys in key notation (platform/pc/key_names.h): the PC key and the
  // control keys. "" is no key, which the table holds as the single byte FFh.
  std::string_view primary, secondary;
  void (*routine)();
  // A word for the hint after a lone prefix key ("begin" for ^K B); "" for commands
  // without a prefix key.
  std::string_view hint = "";
};

inline constexpr CommandRow kCommandTable[] = {
    {"NewLine", "<Enter>", "^M", NewLine},
    {"CharLeft", "<Left>", "^S", CharLeft},
    {"CharRight", "<Right>", "^D", CharRight},
    {"WordLeft", "<C-Left>", "^A", WordLeft},
    {"WordRight", "<C-Right>", "^F", WordRight},
    {"LineUp", "<Up>", "^E", LineUp},
    {"LineDown", "<Down>", "^X", LineDown},
    {"ScrollUp", "", "^W", ScrollUp},
    {"ScrollDown", "", "^Z", ScrollDown},
    {"PageUp", "<PgUp>", "^R", PageUp},
    {"PageDown", "<PgDn>", "^C", PageDown},
    {"LineStart", "<Home>", "^Q^S", LineStart, "start"},
    {"LineEnd", "<End>", "^Q^D", LineEnd, "end"},
    {"ScreenTop", "<C-Home>", "^Q^E", ScreenTop, "top"},
    {"ScreenBottom", "<C-End>", "^Q^X", ScreenBottom, "bottom"},
    {"FileStart", "<C-PgUp>", "^Q^R", FileStart, "textstart"},
    {"FileEnd", "<C-PgDn>", "^Q^C", FileEnd, "textend"},
    {"Undo", "<Alt-BS>", "^_", Undo},
    {"Redo", "", "^^", Redo},
    {"PreviousError", "<Alt-E>", "", PreviousError},
    {"NextError", "<Alt-X>", "", NextError},
    {"GotoBlockBegin", "", "^Q^B", GotoBlockBegin, "blockbegin"},
    {"GotoBlockEnd", "", "^Q^K", GotoBlockEnd, "blockend"},
    {"GotoPreviousPosition", "", "^Q^P", GotoPreviousPosition, "back"},
    {"GotoMarker0", "", "^Q0", GotoMarker0, "to0"},
    {"GotoMarker1", "", "^Q1", GotoMarker1, "to1"},
    {"GotoMarker2", "", "^Q2", GotoMarker2, "to2"},
    {"GotoMarker3", "", "^Q3", GotoMarker3, "to3"},
    {"ToggleInsert", "<Ins>", "^V", ToggleInsert},
    {"InsertLine", "", "^N", InsertLine},
    {"DeleteLine", "", "^Y", DeleteLine},
    {"DeleteToLineEnd", "", "^Q^Y", DeleteToLineEnd, "delend"},
    {"DeleteWord", "", "^T", DeleteWord},
    {"DeleteChar", "<Del>", "^G", DeleteChar},
    {"DeleteCharLeft", "<BS>", "^?", DeleteCharLeft},
    {"MarkBlockBegin", "<F7>", "^K^B", MarkBlockBegin, "begin"},
    {"MarkBlockEnd", "<F8>", "^K^K", MarkBlockEnd, "end"},
    {"MarkWord", "", "^K^T", MarkWord, "word"},
    {"HideBlock", "", "^K^H", HideBlock, "hide"},
    {"SetMarker0", "", "^K0", SetMarker0, "mark0"},
    {"SetMarker1", "", "^K1", SetMarker1, "mark1"},
    {"SetMarker2", "", "^K2", SetMarker2, "mark2"},
    {"SetMarker3", "", "^K3", SetMarker3, "mark3"},
    {"CopyBlock", "", "^K^C", CopyBlock, "copy"},
    {"MoveBlock", "", "^K^V", MoveBlock, "move"},
    {"DeleteBlock", "", "^K^Y", DeleteBlock, "delete"},
    {"ReadBlock", "", "^K^R", ReadBlock, "read"},
    {"WriteBlock", "", "^K^W", WriteBlock, "write"},
    {"Help", "<F1>", "", Help},
    {"PrintBlock", "", "^K^P", PrintBlock, "print"},
    {"Done", "", "^K^D", Done, "save"},
    {"Tab", "", "^I", Tab},
    {"ToggleAutoIndent", "", "^Q^I", ToggleAutoIndent, "indent"},
    {"ToggleTabMode", "", "^O^T", ToggleTabMode, "tabs"},
    {"NoOp", "", "", NoOp},
    {"NoOp", "", "", NoOp},
    {"NoOp", "", "", NoOp},
    {"NoOp", "", "", NoOp},
    {"RestoreLine", "", "^Q^L", RestoreLine, "restore"},
    {"Find", "", "^Q^F", Find, "find"},
    {"FindReplace", "", "^Q^A", FindReplace, "replace"},
    {"FindNext", "", "^L", FindNext},
    {"LiteralChar", "", "^P", LiteralChar},
};

// The handler table has room for 63 slots, and the prompt line and installation
// programs know the slots by number: rows are only ever filled in, never added.
constexpr int kSlotCount = 63;
static_assert(std::size(kCommandTable) == kSlotCount);

constexpr uint16_t kNoOpHandler = kSlotCount;  // the handler value of the do-nothing routine

// The slot of the command with this name, for code that must know a command by its
// number. Names, not routines, are compared: the sanitizer build cannot compare function
// addresses at compile time.
consteval int SlotOf(std::string_view name) {
  for (int slot = 0; slot < kSlotCount; ++slot)
    if (kCommandTable[slot].name == name) return slot;
  throw "no row has this name";
}

// Whether the slot holds the do-nothing routine.
constexpr bool IsNoOpSlot(int slot) {
  return kCommandTable[slot].name == "NoOp";
}

// Runs the routine a handler-table value names; unknown values do nothing.
void RunHandler(uint16_t handler);

}  // namespace core
