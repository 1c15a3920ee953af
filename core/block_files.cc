#include "core/block_files.h"

#include <algorithm>
#include <cstring>

#include "core/block_commands.h"
#include "core/console_services.h"
#include "core/cursor_commands.h"
#include "core/display.h"
#include "core/file_services.h"
#include "core/leave_core.h"
#include "core/mode_flags.h"
#include "core/prompt_line.h"
#include "core/text_buffer.h"
#include "core/work_area.h"

namespace core {
namespace {

// Handles 0 to 4 are the standard devices; only a real file gets the closing 1Ah.
constexpr uint16_t kLastDeviceHandle = 4;
// A read leaves this much free, so it never brings up the low-space warning.
constexpr int kReadReserve = 500;
// What QualifyFileName may write for a typed block file name: drive, backslashes and
// directory, the name, the default extension and the NUL.
constexpr size_t kQualifiedRoom = 69 + sizeof(WorkArea::BlockFileName.text) + 7;

// Asks for the block file name, the last one offered again, and qualifies it into
// FullFileName. False for an empty answer, a refused name and one FullFileName cannot hold.
bool askFileName(const char* label) {
  WorkArea& w = wa();
  FinishAndOpenPromptRow();
  Say(label);
  PromptInput(w.BlockFileName);
  if (w.BlockFileName.length == 0) return false;
  char qualified[kQualifiedRoom];
  if (!QualifyFileName(qualified, reinterpret_cast<const char*>(w.BlockFileName.text)))
    return false;
  if (std::strlen(qualified) >= sizeof w.FullFileName) return false;
  std::strcpy(w.FullFileName, qualified);
  return true;
}

// An error about the file: the texts in colour 4 around its name in capitals, then the
// wait for Esc.
void reportOnFile(const char* before, const char* after = "") {
  OpenPromptRow();
  SayMessage(before);
  PutTextUpper(wa().FullFileName);
  SayMessage(after);
  WaitForEscape();
}

// The answer to "Overwrite old" when the file exists; a file that cannot be opened
// counts as absent.
bool mayWrite() {
  WorkArea& w = wa();
  auto old = OpenFile(w.FullFileName);
  if (!old) return true;
  CloseFile(*old);
  OpenPromptRow();
  Say("Overwrite old ");
  PutTextUpper(w.FullFileName);
  return ConfirmYesNo();
}

}  // namespace

void WriteBlock() {
  WorkArea& w = wa();
  if (!BlockShown()) return;
  // Each store settles the marks; the line is loaded again at once, and drawn when due.
  StoreLine();
  EnsureLineLoaded();
  if (w.Control.BlockBegin >= w.Control.BlockEnd) return;
  // Blanks up to a cursor beyond the content of a line in the block reach the file.
  StoreLineToCursor();
  EnsureLineLoaded();
  uint16_t handle;
  for (;;) {
    if (!askFileName("Write block to file")) return;
    if (!mayWrite()) continue;
    if (auto created = CreateFile(w.FullFileName)) {
      handle = *created;
      break;
    }
    reportOnFile("Unable to create ");
  }
  OpenPromptRow();
  Position begin = w.blockBegin(), end = w.blockEnd();
  uint8_t saved = w.at(end);
  w.at(end) = kEndOfFileByte;
  uint16_t count = uint16_t(end - begin + (handle > kLastDeviceHandle ? 1 : 0));
  auto written = WriteAndClose(handle, &w.at(begin), count);
  // The closing 1Ah alone may be missing.
  if (!written || *written + 1 < count) {
    DeleteFile(w.FullFileName);
    SayMessage("Disk full");
    WaitForEscape();
  }
  w.at(end) = saved;
}

void ReadBlock() {
  WorkArea& w = wa();
  uint16_t handle;
  for (;;) {
    if (!askFileName("Read block from file")) return;
    if (auto opened = OpenFile(w.FullFileName)) {
      handle = *opened;
      break;
    }
    reportOnFile("File ", " not found");
  }
  MarkChanged();
  // The blanks up to the cursor may find no room; the file is not left open then.
  try {
    StoreLineToCursor();
  } catch (const AbandonSignal&) {
    CloseFile(handle);
    throw;
  }
  w.InsertPosition = ColumnToPosition(w.CursorColumn);
  int freeSpace = w.textLimit() - w.textEnd();
  int room = freeSpace - kReadReserve;
  if (room <= 0) {
    CloseFile(handle);
    // More than is free: the capacity check says "ERROR: Out of space" and abandons.
    ResizeText(w.InsertPosition, std::max(freeSpace, 0) + 1);
  }
  ResizeText(w.InsertPosition, room);
  w.ReadGapEnd = w.InsertPosition + room;
  auto read = ReadFile(handle, &w.at(w.InsertPosition), uint16_t(room));
  CloseFile(handle);
  if (!read) {
    ResizeText(w.InsertPosition, -room);
    reportOnFile("Error reading file ");
    return;
  }
  // A file that fills the room may hold more than there is room for.
  if (*read == room) {
    ResizeText(w.InsertPosition, -room);
    FinishAndOpenPromptRow();
    SayMessage("ERROR: Out of space");
    WaitForEscape();
    return;
  }
  const uint8_t* bytes = &w.at(w.InsertPosition);
  const void* endOfFile = std::memchr(bytes, kEndOfFileByte, *read);
  auto kept = uint16_t(endOfFile ? static_cast<const uint8_t*>(endOfFile) - bytes : *read);
  w.setBlockBegin(w.InsertPosition);
  w.setBlockEnd(w.InsertPosition + kept);
  ShowBlock();
  ResizeText(w.blockEnd(), -(w.ReadGapEnd - w.blockEnd()));
  GotoPosition(w.blockBegin());
  RedrawAll();
}

void PrintBlock() {
  WorkArea& w = wa();
  StoreLine();
  FinishAndOpenPromptRow();
  Say("Printing");
  // Without a usable block the whole text, its final CR included, its sentinel LF not.
  Position from = w.textStart(), to = w.textEnd();
  if (BlockShown() && w.blockBegin() < w.blockEnd()) {
    from = w.blockBegin();
    to = w.blockEnd();
  }
  for (Position p = from; p < to; ++p) {
    PrintByte(w.at(p));
    if (KeyWaiting()) {
      // The key only stops the printing: a key of two bytes is taken whole.
      if (NextKey() == 0) NextKey();
      return;
    }
  }
}

}  // namespace core
