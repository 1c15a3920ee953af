// The text and the LineBuffer: loading the cursor's line into the LineBuffer and storing
// it back, column edits, and ResizeText, the one routine that moves the text and keeps
// the tracked positions in step. These routines never show a message or read a key:
// they report what went wrong, and the command loop tells the user.
#pragma once
#include <cstdint>
#include <string_view>

#include "core/text_lines.h"
#include "core/work_area.h"

namespace core {

enum class TextFailure : uint8_t {
  OutOfSpace,  // the text would outgrow the WorkArea; nothing was changed
  LineBroken,  // a line too long for the LineBuffer is about to get a CR LF after column 242
};
// Tells the user of a failure and waits for Esc; after OutOfSpace it abandons the
// command. The command loop's routine, reached from here alone.
void ReportTextFailure(TextFailure failure);
// The warning that fewer than 500 bytes are left; it stays until the next key.
void WarnLowSpace(uint16_t freeSpace);

// Opens n bytes at p (n > 0) or removes the n bytes at p (n < 0). Without the room it
// reports OutOfSpace, having changed nothing.
void ResizeText(Position p, int n);
bool TextHasRoom(int n);  // for n more bytes
// Where a tracked position t lands when n bytes are opened (n > 0) or removed at p.
Position ShiftedPosition(Position t, Position p, int n);
// Reports OutOfSpace unless the text can grow by n.
void RequireRoom(int n);
// Puts text in at p, each of its CRs as a line end (CR LF); out of space as ResizeText.
void InsertText(Position p, std::string_view text);
// The bytes InsertText(text) adds.
int LengthInText(std::string_view text);

bool LoadLine();  // true when the cursor row must be redrawn
void EnsureLineLoaded();
void StoreLine();  // up to the end of the content
bool LineFits();   // whether StoreLine finds room for the line
void StoreLine(Column endColumn);
// The bytes StoreLine(endColumn) writes for the loaded line (its characters and a CR),
// at most kLineColumns + 1; returns their count.
int LineImage(Column endColumn, uint8_t* out);
// Where StoreLine(endColumn) puts a block mark: its LineBuffer column when it has one,
// else the mark's position, shifted by the line's change in length.
Position StoredMark(Column lineMark, Position mark, Column endColumn, int change);
int StoredGrowth(Column endColumn);  // what StoreLine(endColumn) changes the text's length by

void InsertColumn(Column column);
void DeleteColumn(Column column);
// Re-expands the tabs and redraws the cursor row from the cursor on. False, with the
// LineBuffer unchanged, when the expansion would push content past column 247.
bool RetabLine();

}  // namespace core
