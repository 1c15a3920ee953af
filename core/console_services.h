// The core's lowest layer on the PC: keys (the host's KeyQueue first, extended keys as
// two bytes, the host's poll procedure), console output inside the console window in
// the palette's colours, numbers, the pause and the printer.
#pragma once
#include <cstdint>
#include <string_view>

namespace core {

// Keyboard.
bool KeyWaiting();
uint8_t NextKey();
bool KeyboardReady();
uint8_t ReadKeyboard();
void WaitForKey();  // until KeyWaiting; the key stays unread
// The key wait of the command loop: true once a key waits (it stays unread), false as soon
// as the screen has changed size, even with keys waiting, so the window follows it first.
bool WaitForKeyOrResize();
bool KeyWithin(uint16_t ms);  // whether a key waits, or comes within ms; it stays unread
// After NextKey gave 00h: true when that 00h began the key word of a paste, which is
// then taken whole.
bool TakePasteKey();
// The text of the paste last taken: code page 437 characters and tabs, each line ended
// by a CR alone.
std::string_view PastedText();

// Console output, at the hardware cursor inside ConsoleWindow, in CurrentAttribute.
void PutChar(uint8_t c);
void PutText(const char* text);
void PutTextUpper(const char* text);
void SetCursor(uint8_t row, uint8_t column);  // relative to the console window
uint8_t CursorRowInWindow();
uint8_t CursorColumnInWindow();
// Back, space, back: erases the cell before the cursor and stands on it. At the
// window's left edge that cell is the last one of the row above, where output wrapped.
void EraseCellBack();
void RemoveScreenRow();
void OpenScreenRow();
// The palette's four colours, numbered as the palettes hold them from 1.
enum class Colour : uint8_t {
  Text = 1,
  Status = 2,  // the status line and the prompts
  Block = 3,   // the marked block
  Message = 4,
};
void SelectColour(Colour colour);
void Beep();
void ShowChar(uint8_t c);  // PutChar while screen output is on
void PutDecimal(uint16_t value);
void PutDecimalField(uint16_t value, uint8_t width);  // left-aligned, space-padded
void PutNumber(uint16_t value, uint8_t width);
void FormatNumber(uint32_t value, uint8_t width);  // into NumberBuffer, right-aligned

uint8_t UpperCase(uint8_t c);
void Delay(uint16_t units);
void PrintByte(uint8_t c);

void ConsoleSetUp();
void VideoSetUp();
void SetScreenGeometry();  // VideoSegment, BytesPerRow and RetraceWait of the ActiveMode
// The display has other rows, or a width that suits another mode, than VideoSetUp found.
bool ScreenResized();

}  // namespace core
