// Encoding a text for its convention and decoding it again, and telling a file's
// convention from its bytes.
#include "platform/pc/text_convention.h"

#include <algorithm>

#include "platform/pc/cp437.h"

namespace pc {
namespace {

constexpr uint8_t kCr = 0x0D, kLf = 0x0A, kEof = 0x1A;
constexpr std::size_t kEndScan = 512;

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
      std::size_t run = at;
      while (run < text.size() && !(unix && uint8_t(text[run]) == kCr) &&
             !(utf8 && uint8_t(text[run]) >= 0x80))
        ++run;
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
    std::size_t run = at;  // bytes that stand for themselves, copied in one go
    while (run < bytes.size() && !(unix && uint8_t(bytes[run]) == kLf) &&
           !(utf8 && uint8_t(bytes[run]) >= 0x80))
      ++run;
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
    auto text = DecodeText(file, kUnixUtf8);
    // Plain ASCII always comes back as it was: only characters from 80h up need the check.
    bool ascii = std::all_of(file.begin(), file.end(), [](char c) { return uint8_t(c) < 0x80; });
    if (text && (ascii || EncodeText(*text, kUnixUtf8) == file))
      return {kUnixUtf8, std::move(*text)};
  }
  // Without a CR in the file every LF comes back as it was, and every other byte is kept.
  return {kUnixBytes, *DecodeText(file, kUnixBytes), utf8Wanted};
}

}  // namespace pc
