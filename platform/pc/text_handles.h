// The conversion behind a DOS handle of a file that the editor reads or writes as a
// block of its text: between the file's own convention and the text's form.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/text_convention.h"

namespace pc {

// More of a file than this never fits a text: a text holds less than 64 KiB, and a
// character of a UTF-8 file takes at most three bytes.
constexpr std::size_t kLargestTextFile = 3 * 0x10000;

// A file read as text: a DOS file as it is, a Unix file with CR LF line ends and, for a
// UTF-8 text, PC characters when it is UTF-8 of PC characters.
class TextReader {
 public:
  // file: the file's first kLargestTextFile bytes or fewer.
  TextReader(std::string_view file, TextConvention text);
  // Up to count bytes of the converted file, as a read of the file gives them.
  std::size_t read(char* buffer, std::size_t count);

 private:
  std::string text_;
  std::size_t at_ = 0;
};

// A file written as text, in the text's convention. A 1Ah that ends a write is DOS's
// end-of-file mark, which a Unix text does not have, so it is left out.
class TextWriter {
 public:
  explicit TextWriter(TextConvention text) : encoder_(text) {}
  // The file's bytes for count bytes of the text.
  std::string encode(const char* bytes, std::size_t count);
  // How many text bytes of the last encode went out in full when `written` of its file
  // bytes did.
  std::size_t textWritten(std::size_t written) const;
  // The bytes still held back when the file is closed.
  std::string finish();

 private:
  TextEncoder encoder_;
  std::size_t given_ = 0;          // text bytes of the last encode
  std::size_t produced_ = 0;       // its file bytes
  std::vector<std::size_t> ends_;  // per text byte of the last encode: its file bytes' end
};

}  // namespace pc
