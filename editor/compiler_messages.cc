#include "editor/compiler_messages.h"

#include <system_error>

namespace editor {
namespace {

namespace fs = std::filesystem;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The number of digits at text[at] that a ':' follows, read into value; 0 when there
// are none, or they make no number of a line or column.
std::size_t numberThenColon(std::string_view text, std::size_t at, uint32_t& value) {
  std::size_t end = at;
  uint64_t number = 0;
  while (end < text.size() && isDigit(text[end]) && number <= 0xFFFFFFFFu)
    number = number * 10 + uint64_t(text[end++] - '0');
  if (end == at || end >= text.size() || text[end] != ':' || number == 0 || number > 0xFFFFFFFFu)
    return 0;
  value = uint32_t(number);
  return end - at;
}

// A line without the colour and erase sequences (ESC [ ... m, ESC [ K) that some tools
// send even into a file.
std::string withoutColours(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\x1B' && i + 1 < line.size() && line[i + 1] == '[') {
      std::size_t end = line.find_first_not_of("0123456789;?", i + 2);
      if (end != std::string_view::npos && line[end] >= 0x40 && line[end] <= 0x7E) {
        i = end;
        continue;
      }
    }
    out += line[i];
  }
  return out;
}

std::optional<CompilerMessage> parseLine(std::string_view line) {
  // The file ends at the first ':' that a line number and another ':' follow.
  for (std::size_t colon = line.find(':'); colon != std::string_view::npos;
       colon = line.find(':', colon + 1)) {
    CompilerMessage m;
    std::size_t digits = colon > 0 ? numberThenColon(line, colon + 1, m.line) : 0;
    if (digits == 0) continue;
    m.file = std::string(line.substr(0, colon));
    std::size_t rest = colon + 1 + digits + 1;
    uint32_t column = 0;
    if (std::size_t more = numberThenColon(line, rest, column)) {
      m.column = column;
      rest += more + 1;
    }
    if (rest < line.size() && line[rest] == ' ') ++rest;
    m.text = std::string(line.substr(rest));
    // "In file included from x.c:3:" names a place but says nothing about it.
    if (m.text.find_first_not_of(" \t") == std::string::npos) return std::nullopt;
    return m;
  }
  return std::nullopt;
}

fs::path resolved(const fs::path& file, const fs::path& startDirectory) {
  std::error_code error;
  fs::path path = fs::weakly_canonical(startDirectory / file, error);
  return error ? (startDirectory / file).lexically_normal() : path;
}

}  // namespace

std::vector<CompilerMessage> ParseCompilerMessages(std::string_view log) {
  std::vector<CompilerMessage> messages;
  while (!log.empty()) {
    std::size_t end = log.find('\n');
    std::string_view line = log.substr(0, end);
    log = end == std::string_view::npos ? std::string_view() : log.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (auto m = parseLine(withoutColours(line))) {
      m->number = uint32_t(messages.size() + 1);
      messages.push_back(std::move(*m));
    }
  }
  return messages;
}

std::vector<CompilerMessage> MessagesAbout(const std::vector<CompilerMessage>& messages,
                                           const fs::path& edited, const fs::path& startDirectory) {
  const fs::path target = resolved(edited, startDirectory);
  std::vector<CompilerMessage> same, sameName;
  for (const auto& m : messages) {
    if (resolved(m.file, startDirectory) == target) same.push_back(m);
    if (fs::path(m.file).filename() == target.filename()) sameName.push_back(m);
  }
  return same.empty() ? sameName : same;
}

std::optional<std::string> FirstExistingFile(const std::vector<CompilerMessage>& messages,
                                             const fs::path& startDirectory) {
  for (const auto& m : messages) {
    std::error_code error;
    if (fs::is_regular_file(startDirectory / m.file, error)) return m.file;
  }
  return std::nullopt;
}

}  // namespace editor
