// Small helpers for tests of the editor's commands: keys repeated, numbered lines, and
// the cursor's line and column as the status line shows them.
#pragma once
#include <ostream>
#include <string>
#include <string_view>

namespace editor {

inline std::string repeated(std::string_view keys, int times) {
  std::string out;
  for (int i = 0; i < times; ++i)
    out += keys;
  return out;
}

// "L1\r\nL2\r\n...Ln", with no line end after the last line.
inline std::string numberedLines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i)
    text += (i > 1 ? "\r\n" : "") + ("L" + std::to_string(i));
  return text;
}

struct ShownPosition {
  int line, column;
  bool operator==(const ShownPosition&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const ShownPosition& p) {
    return out << "Line " << p.line << " Col " << p.column;
  }
};

// Reads "Line n" (column 11) and "Col c" (column 20) off a status row.
inline ShownPosition shownPosition(const std::string& statusRow) {
  return {std::stoi(statusRow.substr(11, 5)), std::stoi(statusRow.substr(20, 3))};
}

}  // namespace editor
