// Compiler messages placed in a text: offsets of lines and display columns, one entry
// per place in ascending order, the error list's bytes, and texts for the status row.
#include "editor/error_places.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

TEST(ErrorPlaces, LinesAndDisplayColumnsGiveTextOffsets) {
  const std::string text = "ab\r\n\tx\r\n\r\nlast";  // lines start at 0, 4, 8, 10
  struct Case {
    uint32_t line;
    std::optional<uint32_t> column;
    uint16_t offset;
  } cases[] = {
      {1, std::nullopt, 0},
      {1, 1, 0},
      {1, 2, 1},
      {1, 3, 2},
      {1, 80, 2},  // past the end: its CR
      {2, 1, 4},
      {2, 5, 4},
      {2, 8, 4},
      {2, 9, 5},
      {2, 10, 6},  // in the tab: the tab
      {3, std::nullopt, 8},
      {3, 4, 8},
      {4, 4, 13},
      {4, 5, 14},
      {5, std::nullopt, 14},
      {99, 3, 14},  // past the text: the final CR
  };
  for (const auto& c : cases)
    EXPECT_EQ(TextOffset(text, c.line, c.column), c.offset)
        << "line " << c.line << " column " << c.column.value_or(0);
}

// With no column given, a message is placed at the start of its line, so two for one line share a
// place. The number comes before the text here but after it in CompilerMessage.
CompilerMessage message(uint32_t line, uint32_t number, std::string text) {
  return {"t.c", line, std::nullopt, std::move(text), number};
}

TEST(ErrorPlaces, AreSortedAndMessagesAtOnePlaceJoined) {
  const std::string text = "1\r\n2\r\n3\r\n4\r\n";
  ErrorPlaces placed = PlaceMessages(
      text, {message(3, 1, "c"), message(1, 2, "a"), message(3, 4, "c2"), message(2, 5, "b")});
  ASSERT_EQ(placed.places.size(), 3u);
  EXPECT_EQ(placed.messagesTaken, 4u);
  EXPECT_EQ(placed.places[0].offset, 0);
  EXPECT_EQ(placed.places[0].number, 2);
  EXPECT_EQ(placed.places[1].offset, 3);
  EXPECT_EQ(placed.places[2].offset, 6);
  EXPECT_EQ(placed.places[2].number, 1) << "the first message's number";
  EXPECT_EQ(placed.places[2].text, "c | c2");
}

TEST(ErrorPlaces, AtMostAThousandPlacesAreTaken) {
  std::string text;
  std::vector<CompilerMessage> messages;
  for (uint32_t line = 1; line <= 1234; ++line) {
    text += "x\r\n";
    messages.push_back(message(1235 - line, line, "m"));  // from the last line up
  }
  messages.push_back(message(1234, 1235, "joins the first"));
  ErrorPlaces placed = PlaceMessages(text, messages);
  ASSERT_EQ(placed.places.size(), kMostErrorPlaces);
  EXPECT_EQ(placed.messagesTaken, 1001u);
  EXPECT_EQ(placed.places.front().offset, 3 * 234) << "the log's first thousand places";
  EXPECT_EQ(placed.places.back().text, "m | joins the first");
  for (std::size_t i = 1; i < placed.places.size(); ++i)
    ASSERT_LT(placed.places[i - 1].offset, placed.places[i].offset);
}

TEST(ErrorPlaces, TheListHoldsAnEntryForEachPlaceAndAnEnd) {
  std::vector<ErrorPlace> places = {{0x0102, 7, ""}, {0x0304, 0x0A0B, ""}};
  // The 0xEE filling exposes a byte that WriteErrorList leaves unset. Two entries of six bytes and
  // one end byte make 13; offsets and numbers go low byte first, 0x0102 as 02 01.
  std::vector<uint8_t> list(ErrorListSize(places.size()), 0xEE);
  ASSERT_EQ(list.size(), 13u);
  WriteErrorList(places, list.data());
  EXPECT_EQ(list, (std::vector<uint8_t>{1, 0x02, 0x01, 7, 0, 0, 1, 0x04, 0x03, 0x0B, 0x0A, 0, 0}));
}

// A character without a PC counterpart becomes a single ?, however many bytes encode it.
TEST(ErrorPlaces, MessageTextsAreShownInPcCharacters) {
  struct Case {
    std::string text;
    std::size_t width;
    std::string shown;
  } cases[] = {
      {"error: expected \xE2\x80\x98;\xE2\x80\x99 before \xE2\x80\x9C}\xE2\x80\x9D", 80,
       "error: expected ';' before \"}\""},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", 80, "caf\x82 ? ?"},
      {"bad \xE9 byte", 80, "bad ? byte"},
      {"tab\there\x07", 80, "tab here?"},
      {"abcdef", 3, "abc"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PcMessageText(c.text, c.width), c.shown) << c.text;
}

}  // namespace
}  // namespace editor
