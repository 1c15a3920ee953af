/*
 * Serves the core's keyboard, screen, printer and delay requests through the PC layer, keeping the
 * state between calls in the work area. Keys come from the host's queue first, then from the
 * keyboard, where a key without a character arrives as two bytes by way of PendingScanCode. Text
 * goes through PutChar, which keeps the cursor inside ConsoleWindow and paints with the attribute
 * SelectColour last chose. ConsoleSetUp has to run first, and SetScreenGeometry relies on the
 * ActiveMode that VideoSetUp stores.
 */
#include "core/console_services.h"

#include <cstring>

#include "core/work_area.h"
#include "platform/pc/pc.h"

namespace core {
namespace {

pc::Pc& machine() {
  return pc::machine();
}

uint8_t* keyQueue() {
  return wa().Control.KeyQueue.address();
}

pc::ScreenRect consoleRect() {
  const auto& w = wa().ConsoleWindow;
  return {w.top, w.left, w.bottom, w.right};
}

}  // namespace

bool KeyWaiting() {
  if (uint8_t* queue = keyQueue(); queue && queue[0]) return true;
  return KeyboardReady();
}

uint8_t NextKey() {
  if (uint8_t* queue = keyQueue(); queue && queue[0]) {
    uint8_t key = queue[0];
    // The old length counts the closing NUL of what is left: for "AB" two bytes move, 'B' and the
    // NUL.
    std::memmove(queue, queue + 1, std::strlen(reinterpret_cast<char*>(queue)));
    return key;
  }
  return ReadKeyboard();
}

bool KeyboardReady() {
  WorkArea& w = wa();
  uint8_t raw = machine().keyboard.shiftFlags();
  uint8_t locks = raw & 0x70;
  uint16_t changed = raw;
  // LockState starts as FFh, which the masked value can never equal, so the first look always
  // counts as a change.
  if (locks != w.LockState) {
    w.LockState = locks;
    changed = 1;
  }
  if (w.Control.PollProc) w.Control.PollProc(w.HostContext, changed, locks);
  // The second byte of a two-byte key counts as ready, though the keyboard itself may hold nothing
  // more.
  if (w.PendingScanCode != kNoScanCode) return true;
  return machine().keyboard.status().has_value();
}

// Between looks at the keyboard the machine sleeps until a key arrives instead of spinning.
void WaitForKey() {
  while (!KeyWaiting())
    machine().keyboard.wait();
}

bool WaitForKeyOrResize() {
  for (;;) {
    // The size is looked at before the keys, so keys already waiting cannot hold back a resize.
    if (ScreenResized()) return false;
    if (KeyWaiting()) return true;
    machine().keyboard.waitOnce();
  }
}

bool KeyWithin(uint16_t ms) {
  if (KeyWaiting()) return true;
  machine().keyboard.waitFor(ms);
  return KeyWaiting();
}

// Works between the two bytes of a key: after ReadKeyboard has returned 0 and before the scan code
// is fetched. Taking it here keeps it from being read as the next key.
bool TakePasteKey() {
  WorkArea& w = wa();
  if (w.PendingScanCode != pc::scan::kPaste) return false;
  w.PendingScanCode = kNoScanCode;
  return true;
}

std::string_view PastedText() {
  return machine().keyboard.pasted();
}

uint8_t ReadKeyboard() {
  WorkArea& w = wa();
  if (w.Control.PollProc) {
    while (!KeyboardReady())
      machine().keyboard.wait();  // the poll procedure runs on each look
  }
  if (w.PendingScanCode != kNoScanCode) {
    uint8_t scan = w.PendingScanCode;
    w.PendingScanCode = kNoScanCode;
    return scan;
  }
  pc::KeyWord key = machine().keyboard.read();
  if (key.character != 0) return key.character;
  if (key.scan == 0) return 0x03;  // Ctrl-Break reads as Ctrl-C
  // A key with character 0 and scan 47h gives 00h now and 47h on the next call.
  w.PendingScanCode = key.scan;
  return 0x00;
}

void PutChar(uint8_t c) {
  WorkArea& w = wa();
  auto& video = machine().video;
  uint8_t row = video.cursorRow(), column = video.cursorColumn();
  const ConsoleRect& win = w.ConsoleWindow;
  bool lineFeed = false;
  switch (c) {
    case kCarriageReturn:
      column = win.left;
      break;
    case kLineFeed:
      lineFeed = true;
      break;
    case 0x08:
      if (column > win.left) --column;
      break;
    case 0x07:
      video.teletype(0x07);
      return;
    default:
      video.writeCharAttr(c, w.CurrentAttribute);
      // With a right edge of 79, a character in column 79 moves the cursor to the left edge of the
      // next row; on the bottom row the window scrolls instead.
      if (++column > win.right) {
        column = win.left;
        lineFeed = true;
      }
  }
  if (lineFeed) {
    if (row < win.bottom)
      ++row;
    else
      video.scrollUp(1, w.CurrentAttribute, consoleRect());
  }
  video.setCursor(row, column);
}

void PutText(const char* text) {
  while (*text)
    PutChar(uint8_t(*text++));
}

void PutTextUpper(const char* text) {
  while (*text)
    PutChar(UpperCase(uint8_t(*text++)));
}

void SetCursor(uint8_t row, uint8_t column) {
  const ConsoleRect& win = wa().ConsoleWindow;
  machine().video.setCursor(uint8_t(win.top + row), uint8_t(win.left + column));
}

uint8_t CursorRowInWindow() {
  return uint8_t(machine().video.cursorRow() - wa().ConsoleWindow.top);
}

uint8_t CursorColumnInWindow() {
  return uint8_t(machine().video.cursorColumn() - wa().ConsoleWindow.left);
}

void EraseCellBack() {
  WorkArea& w = wa();
  auto& video = machine().video;
  const ConsoleRect& win = w.ConsoleWindow;
  // In the top left corner there is nothing to step back to, so the backspaces stay put and the
  // corner cell itself is blanked.
  if (video.cursorColumn() > win.left || video.cursorRow() <= win.top) {
    PutText("\b \b");
    return;
  }
  video.setCursor(uint8_t(video.cursorRow() - 1), win.right);
  // Written directly, because PutChar would wrap the cursor down to the row it just left.
  video.writeCharAttr(' ', w.CurrentAttribute);
}

void RemoveScreenRow() {
  auto rect = consoleRect();
  rect.top = machine().video.cursorRow();
  machine().video.scrollUp(1, wa().CurrentAttribute, rect);
}

void OpenScreenRow() {
  auto rect = consoleRect();
  rect.top = machine().video.cursorRow();
  machine().video.scrollDown(1, wa().CurrentAttribute, rect);
}

void SelectColour(Colour colour) {
  WorkArea& w = wa();
  // Colours count from 1, so 0 means none selected; VideoSetUp stores 0 to force the attribute to
  // be loaded from a new palette.
  if (w.SelectedColour == uint8_t(colour)) return;
  w.SelectedColour = uint8_t(colour);
  w.CurrentAttribute = w.ActivePalette[uint8_t(colour) - 1];
}

void Beep() {
  PutChar(0x07);
}

void ShowChar(uint8_t c) {
  if (wa().ScreenOutput) PutChar(c);
}

void PutDecimal(uint16_t value) {
  FormatNumber(value, 0);
  for (const char* digit = wa().NumberBuffer; *digit; ++digit)
    ShowChar(uint8_t(*digit));
}

// Pads on the right, unlike FormatNumber: 42 in width 5 is followed by three blanks. A longer
// number is not cut.
void PutDecimalField(uint16_t value, uint8_t width) {
  int digits = 1;
  for (uint16_t v = value; v >= 10; v /= 10)
    ++digits;
  PutDecimal(value);
  for (int i = digits; i < width; ++i)
    ShowChar(' ');
}

// Digits are collected lowest first and copied back reversed: 407 in width 5 gives two blanks and
// "407". Zero still yields one digit. NumberBuffer must have room for the wider of width and
// digits, plus the NUL.
void FormatNumber(uint32_t value, uint8_t width) {
  char* buffer = wa().NumberBuffer;
  char digits[11];
  int n = 0;
  do {
    digits[n++] = char('0' + value % 10);
    value /= 10;
  } while (value);
  int pad = width > n ? width - n : 0;
  int out = 0;
  while (pad--)
    buffer[out++] = ' ';
  while (n)
    buffer[out++] = digits[--n];
  buffer[out] = 0;
}

void PutNumber(uint16_t value, uint8_t width) {
  FormatNumber(value, width);
  PutText(wa().NumberBuffer);
}

uint8_t UpperCase(uint8_t c) {
  return c >= 'a' && c <= 'z' ? uint8_t(c - 0x20) : c;
}

void Delay(uint16_t units) {
  // One unit is DelayFactor quarter-milliseconds: with the usual factor of 5, the four
  // 100-unit pauses at each place of the replace question's cursor make half a second.
  if (units == 0) return;
  // Multiplying before dividing keeps the quarters: 100 units at factor 5 give 125 ms, not 100.
  machine().sleep(uint32_t(units) * wa().Settings.DelayFactor / 4);
}

void PrintByte(uint8_t c) {
  WorkArea& w = wa();
  // Overwrites the first byte of any number formatted earlier.
  w.NumberBuffer[0] = char(c);
  machine().dos.write(pc::kPrinterHandle, w.NumberBuffer, 1);
}

void ConsoleSetUp() {
  WorkArea& w = wa();
  w.PendingScanCode = kNoScanCode;
  w.LockState = 0xFF;
  const DisplaySettings& d = w.Display;
  // The settings' right and bottom lie one past the edge, the window's are inclusive. VideoSetUp
  // then replaces all edges but the bottom.
  w.ConsoleWindow = {d.ConsoleLeft, d.ConsoleTop, uint8_t(d.ConsoleRight - 1),
                     uint8_t(d.ConsoleBottom - 1)};
  VideoSetUp();
}

void VideoSetUp() {
  WorkArea& w = wa();
  auto& video = machine().video;
  uint8_t biosMode = video.mode();
  // FFh keeps the mode the screen is in. A mode without a case below is treated as 3, with 80
  // columns.
  uint8_t m = w.Display.VideoMode == 0xFF ? biosMode : w.Display.VideoMode;
  w.ConsoleWindow.left = w.ConsoleWindow.top = 0;
  const uint8_t* palette = w.Display.ColourPalette;
  uint8_t treatedAs = 3, right = 79;
  switch (m) {
    case 7:
      treatedAs = 7;
      palette = w.Display.MonoPalette;
      break;
    case 2:
      treatedAs = 2;
      palette = w.Display.BwPalette;
      break;
    case 0:
      treatedAs = 0;
      palette = w.Display.BwPalette;
      right = 39;
      break;
    case 1:
      treatedAs = 1;
      right = 39;
      break;
  }
  w.ActiveMode = treatedAs;
  std::memcpy(w.ActivePalette, palette, 4);
  w.ConsoleWindow.right = right;
  if (biosMode != w.ActiveMode) video.setMode(w.ActiveMode);
  w.SelectedColour = 0;
  SelectColour(Colour::Text);
  // Read after any mode switch, as ScreenResized compares against these values and would otherwise
  // report the switch as a resize.
  w.ScreenRows = video.rows();
  w.DisplayModeSeen = video.displayMode();
}

void SetScreenGeometry() {
  WorkArea& w = wa();
  if (w.ActiveMode == 7) {
    w.VideoSegment = 0xB000;
    w.BytesPerRow = 160;
    w.RetraceWait = false;
  } else {
    w.VideoSegment = 0xB800;
    w.RetraceWait = w.Display.SnowCheck;
    // Each cell takes two bytes, character and attribute: 40 columns make 80, 80 columns make 160.
    w.BytesPerRow = w.ActiveMode <= 1 ? 80 : 160;
  }
}

bool ScreenResized() {
  const WorkArea& w = wa();
  const auto& video = machine().video;
  return video.rows() != w.ScreenRows || video.displayMode() != w.DisplayModeSeen;
}

}  // namespace core
