// Blocks and markers: the two block marks set, shown and hidden, the four place markers,
// and the block copied, moved and deleted.
#pragma once

namespace core {

void MarkBlockBegin();
void MarkBlockEnd();
void MarkWord();
void HideBlock();
void SetMarker0();
void SetMarker1();
void SetMarker2();
void SetMarker3();
void GotoMarker0();
void GotoMarker1();
void GotoMarker2();
void GotoMarker3();
void GotoBlockBegin();
void GotoBlockEnd();
void CopyBlock();
void MoveBlock();
void DeleteBlock();

// Stores the line with blanks up to the cursor, so that a cursor beyond the end of the
// content has a text position of its own.
void StoreLineToCursor();

}  // namespace core
