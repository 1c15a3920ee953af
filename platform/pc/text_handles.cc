#include "platform/pc/text_handles.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pc {

TextReader::TextReader(std::string_view file, TextConvention text)
    : text_(ReadText(file, text.characters == Characters::Utf8).text) {}

std::size_t TextReader::read(char* buffer, std::size_t count) {
  std::size_t n = std::min(count, text_.size() - at_);
  std::memcpy(buffer, text_.data() + at_, n);
  at_ += n;
  return n;
}

std::string TextWriter::encode(const char* bytes, std::size_t count) {
  std::string out;
  ends_.clear();
  given_ = count;
  if (count > 0 && bytes[count - 1] == 0x1A && encoder_.convention().lineEnds == LineEnds::Unix)
    --count;
  for (std::size_t i = 0; i < count; ++i) {
    // A CR held back goes out with the byte after it, or at the close.
    bool held = encoder_.holdsCr();
    encoder_.put(uint8_t(bytes[i]), out);
    if (held && !ends_.empty()) ends_.back() = out.size();
    ends_.push_back(encoder_.holdsCr() ? SIZE_MAX : out.size());
  }
  produced_ = out.size();
  return out;
}

std::size_t TextWriter::textWritten(std::size_t written) const {
  if (written >= produced_) return given_;  // a mark left out, and a CR held back, too
  return std::size_t(std::upper_bound(ends_.begin(), ends_.end(), written) - ends_.begin());
}

std::string TextWriter::finish() {
  std::string out;
  encoder_.finish(out);
  return out;
}

}  // namespace pc
