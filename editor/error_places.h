// Where compiler messages point into a text, in the form of the core's error list, and
// their texts as the status row shows them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/compiler_messages.h"

namespace editor {

// At most this many places of a log are taken.
constexpr std::size_t kMostErrorPlaces = 1000;

struct ErrorPlace {
  uint16_t offset = 0;  // from the text's start
  uint16_t number = 0;  // the first message's place in the log
  std::string text;     // the messages here, in the log's order, joined by " | "
};

// The position of a line and display column (tab stops every 8) in a text of CR LF
// lines: a column inside a tab gives the tab, a column past the line's end its CR, no
// column the line's start, and a line past the text's end the final CR, which stands at
// the text's length.
uint16_t TextOffset(std::string_view text, uint32_t line, std::optional<uint32_t> column);

struct ErrorPlaces {
  std::vector<ErrorPlace> places;  // in ascending order of offset, each offset once
  std::size_t messagesTaken = 0;
};

// The places of the messages in the text: the first kMostErrorPlaces places in the log's
// order, sorted, since the core takes the entries as ascending.
ErrorPlaces PlaceMessages(std::string_view text, const std::vector<CompilerMessage>& messages);

// The bytes of the error list: a 6-byte entry for each place, then a byte that ends it.
std::size_t ErrorListSize(std::size_t places);
void WriteErrorList(const std::vector<ErrorPlace>& places, uint8_t* list);

// A message's UTF-8 in PC characters: the quotes compilers print as ' and ", other
// characters without a PC code (and controls) as ?, a tab as a blank; at most width.
std::string PcMessageText(std::string_view text, std::size_t width);

}  // namespace editor
