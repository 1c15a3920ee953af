// Encoding a text for its convention and decoding it again, and telling a file's
// convention from its bytes.
#include "platform/pc/text_convention.h"

#include <algorithm>
#include <cstring>

#include "platform/pc/cp437.h"

namespace pc {
namespace {

constexpr uint8_t kCr = 0x0D, kLf = 0x0A, kEof = 0x1A;
constexpr std::size_t kEndScan = 512;

// Where the next byte from 80h up is, from at on; the end when there is none. Eight
// bytes are looked at a time.
std::size_t nextHighByte(std::string_view bytes, std::size_t at) {
  for (; at + 8 <= bytes.size(); at += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    if (word & 0x8080808080808080u) break;
  }
  while (at < bytes.size() && uint8_t(bytes[at]) < 0x80)
    ++at;
  return at;
}

// The end of the run of bytes from at on that stand for themselves: up to the next
// line end byte when there is one to change, and up to the next byte from 80h up when
// those are characters to change.
std::size_t plainRunEnd(std::string_view bytes, std::size_t at, std::optional<char> lineEnd,
                        bool utf8) {
  std::size_t end = lineEnd ? std::min(bytes.find(*lineEnd, at), bytes.size()) : bytes.size();
  return utf8 ? nextHighByte(bytes.substr(0, end), at) : end;
}

}  // namespace

std::size_t EndOfText(std::string_view file) {
  std::size_t from = file.size() >= kEndScan ? file.size() - kEndScan : 0;
  std::size_t eof = file.find(char(kEof), from);
  return eof == std::string_view::npos ? file.size() : eof;
}

bool IsDosText(std::string_view file) {
  return file.find(char(kCr)) != std::string_view::npos || EndOfText(file) != file.size();
}

void TextEncoder::put(uint8_t byte, std::string& out) {
  if (heldCr_) {
    heldCr_ = false;
    if (byte == kLf) {
      out += char(kLf);
      return;
    }
    out += char(kCr);
  }
  if (byte == kCr && convention_.lineEnds == LineEnds::Unix) {
    heldCr_ = true;
  } else if (byte >= 0x80 && convention_.characters == Characters::Utf8) {
    appendUtf8(out, cp437ToUnicode(byte));
  } else {
    out += char(byte);
  }
}

void TextEncoder::finish(std::string& out) {
  if (heldCr_) out += char(kCr);
  heldCr_ = false;
}

std::string EncodeText(std::string_view text, TextConvention convention) {
  std::string out;
  out.reserve(text.size());
  TextEncoder encoder(convention);
  const bool unix = convention.lineEnds == LineEnds::Unix;
  const bool utf8 = convention.characters == Characters::Utf8;
  for (std::size_t at = 0; at < text.size();) {
    // Bytes that stand for themselves go over a run at a time; a held CR waits for the
    // byte after it to be put.
    if (!encoder.holdsCr()) {
      std::size_t run = plainRunEnd(text, at, unix ? std::optional(char(kCr)) : std::nullopt, utf8);
      out.append(text, at, run - at);
      at = run;
      if (at == text.size()) break;
    }
    encoder.put(uint8_t(text[at++]), out);
  }
  encoder.finish(out);
  return out;
}

std::string FileBytes(std::string_view text, TextConvention convention) {
  std::string file = EncodeText(text, convention);
  if (convention.lineEnds == LineEnds::Dos) file += char(kEof);
  return file;
}

std::optional<std::string> DecodeText(std::string_view bytes, TextConvention convention) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 16);
  const bool unix = convention.lineEnds == LineEnds::Unix;
  const bool utf8 = convention.characters == Characters::Utf8;
  for (std::size_t at = 0; at < bytes.size();) {
    // Bytes that stand for themselves are copied a run at a time.
    std::size_t run = plainRunEnd(bytes, at, unix ? std::optional(char(kLf)) : std::nullopt, utf8);
    text.append(bytes, at, run - at);
    at = run;
    if (at == bytes.size()) break;
    if (uint8_t(bytes[at]) == kLf) {
      text += "\r\n";
      ++at;
    } else {
      auto character = nextUtf8(bytes, at);
      if (!character) return std::nullopt;
      auto code = unicodeToCp437(*character);
      if (!code || *code < 0x80) return std::nullopt;
      text += char(*code);
    }
  }
  return text;
}

ReadResult ReadText(std::string_view file, bool utf8Wanted) {
  if (IsDosText(file)) return {kDosText, std::string(file)};
  if (utf8Wanted) {
    // Plain ASCII is the same text in both, and always comes back as it was.
    if (nextHighByte(file, 0) == file.size()) return {kUnixUtf8, *DecodeText(file, kUnixBytes)};
    auto text = DecodeText(file, kUnixUtf8);
    if (text && EncodeText(*text, kUnixUtf8) == file) return {kUnixUtf8, std::move(*text)};
  }
  // Without a CR in the file every LF comes back as it was, and every other byte is kept.
  return {kUnixBytes, *DecodeText(file, kUnixBytes), utf8Wanted};
}

}  // namespace pc
