// Reading the key file for known callsigns, and where an entry is appended.
#include "keytool/key_file.h"

#include <algorithm>

#include "keytool/text_utils.h"

namespace keytool {
namespace {

constexpr char kEndMark = '\x1A';
constexpr std::string_view kLineEnd = "\r\n";
constexpr uint16_t kChunk = 61440;  // near the most one DOS read takes

}  // namespace

std::string KeyEntry(std::string_view userCallsign, const Matrix& matrix) {
  std::string entry(userCallsign);
  entry += kLineEnd;
  entry.append(matrix.begin(), matrix.end());
  entry += kLineEnd;
  return entry;
}

void CallsignSearch::Feed(std::string_view piece) {
  while (!piece.empty()) {
    // A CR is looked for only up to the next LF, so each byte is looked at once or twice.
    const std::size_t lineFeed = piece.find('\n');
    const std::size_t end = std::min(piece.substr(0, lineFeed).find('\r'), lineFeed);
    if (head_.size() < kComparedLength)
      head_.append(piece.substr(0, std::min(end, kComparedLength - head_.size())));
    if (end == std::string_view::npos) return;
    EndLine();
    piece.remove_prefix(end + 1);
  }
}

void CallsignSearch::EndLine() {
  if (UpperText(head_) == callsign_) found_ = true;
  head_.clear();
}

bool CallsignSearch::Found() {
  EndLine();
  return found_;
}

bool KeyTextHas(std::string_view text, std::string_view callsign) {
  CallsignSearch search(callsign);
  search.Feed(text);
  return search.Found();
}

std::optional<bool> KeyFileHas(pc::Dos& dos, uint16_t handle, std::string_view callsign) {
  if (!dos.seek(handle, 0, pc::SeekFrom::Start, nullptr).ok()) return std::nullopt;
  CallsignSearch search(callsign);
  std::string chunk(kChunk, '\0');
  for (;;) {
    pc::DosReply reply = dos.read(handle, chunk.data(), kChunk);
    if (!reply.ok()) return std::nullopt;
    if (reply.value == 0) return search.Found();
    search.Feed(std::string_view(chunk.data(), reply.value));
  }
}

std::optional<bool> KeyFileHas(pc::Dos& dos, std::string_view callsign) {
  pc::DosReply opened = dos.open(kKeyFileName, pc::OpenAccess::Read, pc::Links::NoFollow);
  if (!opened.ok()) return false;
  std::optional<bool> found = KeyFileHas(dos, opened.value, callsign);
  dos.close(opened.value);
  return found;
}

std::optional<AppendPoint> FindAppendPoint(pc::Dos& dos, uint16_t handle) {
  // The last 128 bytes and the two before them, which tell whether the kept text ends
  // in a line end. Positions are taken from the end, so the file may be of any size.
  constexpr uint32_t kLook = kEndMarkWindow + kLineEnd.size();
  const bool whole = !dos.seek(handle, -int32_t(kLook), pc::SeekFrom::End, nullptr).ok();
  if (whole && !dos.seek(handle, 0, pc::SeekFrom::Start, nullptr).ok()) return std::nullopt;
  char last[kLook];
  pc::DosReply read = dos.read(handle, last, kLook);
  if (!read.ok()) return std::nullopt;
  const std::string_view tail(last, read.value);
  const std::size_t window = tail.size() > kEndMarkWindow ? tail.size() - kEndMarkWindow : 0;
  const std::size_t at = std::min(tail.find(kEndMark, window), tail.size());
  const std::string_view kept = tail.substr(0, at);
  AppendPoint point{std::string(tail.substr(at)),
                    !(whole && kept.empty()) && !kept.ends_with(kLineEnd)};
  if (!dos.seek(handle, -int32_t(point.cut.size()), pc::SeekFrom::End, nullptr).ok())
    return std::nullopt;
  return point;
}

}  // namespace keytool
