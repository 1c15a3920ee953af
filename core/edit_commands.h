// Editing commands: typing, breaking and joining lines, deleting, the tab key, the mode
// switches and the line undo.
#pragma once
#include <cstdint>

namespace core {

void InsertChar(uint8_t b);
void NewLine();
void InsertLine();
void DeleteLine();
void DeleteToLineEnd();
void DeleteWord();
void DeleteChar();
void DeleteCharLeft();
void Tab();
void ToggleInsert();
void ToggleAutoIndent();
void ToggleTabMode();
void RestoreLine();
void LiteralChar();

}  // namespace core
