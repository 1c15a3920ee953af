// Reading the key file for known callsigns, and where an entry is appended.
#include "keytool/key_file.h"

#include <algorithm>

#include "keytool/text_utils.h"

namespace keytool {
namespace {

constexpr char kEndMark = '\x1A';

std::string ReadWhole(pc::Dos& dos, uint16_t handle) {
  std::string text;
  char chunk[32768];
  for (;;) {
    pc::DosReply reply = dos.read(handle, chunk, sizeof chunk);
    if (!reply.ok() || reply.value == 0) return text;
    text.append(chunk, reply.value);
  }
}

}  // namespace

std::string KeyEntry(std::string_view userCallsign, const Matrix& matrix) {
  std::string entry(userCallsign);
  entry += "\r\n";
  entry.append(matrix.begin(), matrix.end());
  entry += "\r\n";
  return entry;
}

bool KeyTextHas(std::string_view text, std::string_view callsign) {
  // CR and LF both end a line; the empty lines this makes between them match nothing.
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    std::string_view line = text.substr(start, end - start);
    if (UpperText(line.substr(0, kComparedLength)) == callsign) return true;
    start = end + 1;
  }
  return false;
}

bool KeyFileHas(pc::Dos& dos, std::string_view callsign) {
  pc::DosReply opened = dos.open(kKeyFileName, pc::OpenAccess::Read);
  if (!opened.ok()) return false;
  std::string text = ReadWhole(dos, opened.value);
  dos.close(opened.value);
  return KeyTextHas(text, callsign);
}

bool PositionForAppend(pc::Dos& dos, uint16_t handle) {
  uint32_t size = 0;
  if (!dos.seek(handle, 0, pc::SeekFrom::End, &size).ok()) return false;
  const uint32_t tailStart = size > kEndMarkWindow ? size - kEndMarkWindow : 0;
  char tail[kEndMarkWindow];
  if (!dos.seek(handle, int32_t(tailStart), pc::SeekFrom::Start, nullptr).ok()) return false;
  pc::DosReply read = dos.read(handle, tail, uint16_t(size - tailStart));
  if (!read.ok()) return false;
  const std::string_view tailText(tail, read.value);
  const std::size_t mark = tailText.find(kEndMark);
  if (mark == std::string_view::npos) return dos.seek(handle, 0, pc::SeekFrom::End, nullptr).ok();
  if (!dos.seek(handle, int32_t(tailStart + mark), pc::SeekFrom::Start, nullptr).ok()) return false;
  return dos.write(handle, nullptr, 0).ok();  // a count of 0 cuts the file here
}

}  // namespace keytool
