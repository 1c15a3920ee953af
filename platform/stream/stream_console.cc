// The text console on standard output and input: ANSI sequences on a terminal,
// plain text elsewhere, code page 437 shown as UTF-8 either way.
#include "platform/stream/stream_console.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

#include "platform/pc/attribute_colours.h"
#include "platform/pc/cp437.h"

namespace pc {
namespace {

// Terminal colours 8 to 15 have SGR numbers of their own, apart from 0 to 7.
int sgrColour(int colour, int normal, int bright) {
  return colour < 8 ? normal + colour : bright + colour - 8;
}

}  // namespace

StreamStyle streamStyle(bool outputIsTerminal, const char* noColour) {
  bool colourOff = noColour != nullptr && *noColour != '\0';
  return {outputIsTerminal, outputIsTerminal && !colourOff};
}

std::string attributeSgr(uint8_t attribute) {
  CellStyle style = cellStyle(attribute, ColourDepth::Sixteen);
  return "\x1b[0;" + std::to_string(sgrColour(style.foreground, 30, 90)) + ";" +
         std::to_string(sgrColour(style.background, 40, 100)) + "m";
}

StreamConsole::StreamConsole()
    : StreamConsole(std::cout, std::cin,
                    streamStyle(isatty(STDOUT_FILENO), std::getenv("NO_COLOR"))) {}

StreamConsole::StreamConsole(std::ostream& out, std::istream& in, StreamStyle style)
    : out_(out), in_(in), style_{style.terminal, style.terminal && style.colour} {}

StreamConsole::~StreamConsole() {
  finish();
}

bool StreamConsole::finish() {
  if (shown_) out_ << "\x1b[0m";
  shown_.reset();
  out_.flush();
  noteFailure();
  return outputError_ == 0;
}

void StreamConsole::noteFailure() {
  // The stream stops at its first failure, so errno is still that failure's.
  if (!out_ && outputError_ == 0) outputError_ = errno != 0 ? errno : EIO;
}

bool finishOutput(StreamConsole& console, std::string_view program) {
  if (console.finish()) return true;
  std::cerr << program
            << ": cannot write to standard output: " << std::strerror(console.outputError())
            << std::endl;
  return false;
}

void StreamConsole::showAttribute() {
  if (!style_.colour || shown_ == attribute_) return;
  out_ << attributeSgr(attribute_);
  shown_ = attribute_;
}

void StreamConsole::clearScreen() {
  if (style_.terminal) {
    showAttribute();
    out_ << "\x1b[2J";
  } else {
    row_ = column_ = 1;
  }
  moveTo(originRow_, originColumn_);
}

void StreamConsole::window(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || left > right || top > bottom) return;
  originRow_ = top;
  originColumn_ = left;
  moveTo(top, left);
}

void StreamConsole::gotoXY(int column, int row) {
  if (column < 1 || row < 1) return;
  moveTo(originRow_ + row - 1, originColumn_ + column - 1);
}

void StreamConsole::moveTo(int row, int column) {
  if (style_.terminal) {
    out_ << "\x1b[" << row << ';' << column << 'H';
    return;
  }
  if (row < row_ || (row == row_ && column < column_)) return;  // text cannot go back
  for (; row_ < row; ++row_) {
    out_ << '\n';
    column_ = 1;
  }
  for (; column_ < column; ++column_)
    out_ << ' ';
}

void StreamConsole::clearToLineEnd() {
  if (!style_.terminal) return;
  showAttribute();
  out_ << "\x1b[K";
}

void StreamConsole::put(uint8_t byte) {
  if (byte == 0x07 || byte == 0x08 || byte == 0x0A || byte == 0x0D) {
    // Plain text keeps only the line feed: a bell, a backspace and a carriage
    // return (a step back to column 1) have no place in it.
    if (style_.terminal)
      out_ << char(byte);
    else if (byte == 0x0A)
      moveTo(row_ + 1, 1);
    return;
  }
  showAttribute();
  std::string glyph;
  appendUtf8(glyph, cp437ToUnicode(byte));
  out_ << glyph;
  if (!style_.terminal) ++column_;
}

void StreamConsole::write(std::string_view text) {
  for (unsigned char c : text)
    put(c);
  noteFailure();
}

uint8_t StreamConsole::readKey() {
  out_.flush();
  int c = in_.get();
  return c == std::istream::traits_type::eof() ? 0x1A : uint8_t(c);
}

std::string StreamConsole::readLine(std::size_t maxLength) {
  out_.flush();
  std::string typed;
  std::getline(in_, typed);
  if (!typed.empty() && typed.back() == '\r') typed.pop_back();
  std::string line;
  for (char c : typed) {
    if (c == 0x08 || c == 0x7F) {
      if (!line.empty()) line.pop_back();
    } else if (line.size() < maxLength) {
      line += c;
    }
  }
  return line;
}

void StreamConsole::wait(uint32_t ms) {
  out_.flush();
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace pc
