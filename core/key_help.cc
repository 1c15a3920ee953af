#include "core/key_help.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/console_services.h"
#include "core/display.h"
#include "core/key_bindings.h"
#include "core/prompt_line.h"
#include "core/work_area.h"
#include "platform/pc/key_word.h"

namespace core {
namespace {

constexpr int kEntryWidth = 40;  // one entry of the help: a name and its keys
constexpr int kNameWidth = 21;

// The lines that close the help: the letters the find options prompt takes.
constexpr std::string_view kFindOptions[] = {
    "Find options: B backwards, G all text,",
    "L block, U any case, W whole words,",
    "S sounds alike, N no asking, 1-9 count",
};

std::string fitted(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The help's entries, each kEntryWidth wide.
std::vector<std::string> helpEntries() {
  std::vector<std::string> entries;
  for (const Binding& b : LiveBindings()) {
    std::string keys = KeysText(b.primary, true), second = KeysText(b.secondary, false);
    if (!keys.empty() && !second.empty()) keys += ", ";
    keys += second;
    if (keys.empty()) continue;
    std::string name = fitted(std::string(b.name), kNameWidth - 1) + " ";
    entries.push_back(fitted(name + keys, kEntryWidth - 1) + " ");
  }
  for (std::string_view line : kFindOptions)
    entries.push_back(fitted(std::string(line), kEntryWidth));
  return entries;
}

void showHelpPage(const std::vector<std::string>& entries, int page, int pages) {
  WorkArea& w = wa();
  int width = w.TextWidth + 1, columns = std::max(1, width / kEntryWidth), rows = w.TextHeight;
  OpenPromptRow();
  std::string status = "Help " + std::to_string(page + 1) + "/" + std::to_string(pages) +
                       (width >= 80 ? "   PgDn PgUp: more pages   any other key: back to the text"
                                    : "  PgDn PgUp; other key: back");
  Say(fitted(status, std::size_t(width - 1)).c_str());
  SelectColour(Colour::Text);
  for (int r = 0; r < rows; ++r) {
    std::string line;
    for (int c = 0; c < columns; ++c) {
      std::size_t i = std::size_t((page * columns + c) * rows + r);
      line += i < entries.size() ? entries[i] : std::string(kEntryWidth, ' ');
    }
    // Written short of the last column, so the console never scrolls.
    line = fitted(line, std::size_t(width - 1));
    line.erase(line.find_last_not_of(' ') + 1);
    PlaceCursor(uint8_t(r + 1), 0);
    ClearRow();
    PlaceCursor(uint8_t(r + 1), 0);
    for (char ch : line)
      PutChar(uint8_t(ch));
  }
}

}  // namespace

void Help() {
  WorkArea& w = wa();
  std::vector<std::string> entries = helpEntries();
  int columns = std::max(1, (w.TextWidth + 1) / kEntryWidth);
  int perPage = std::max(1, columns * w.TextHeight);
  int pages = int((entries.size() + perPage - 1) / perPage);
  for (int page = 0;;) {
    showHelpPage(entries, page, pages);
    // Whatever key ends the help is taken with it; a key of two bytes is taken whole.
    if (NextKey() != 0x00) break;
    uint8_t scan = NextKey();
    if (scan == pc::scan::kPgDn)
      page = std::min(page + 1, pages - 1);
    else if (scan == pc::scan::kPgUp)
      page = std::max(page - 1, 0);
    else
      break;
  }
  RedrawAll();
}

}  // namespace core
