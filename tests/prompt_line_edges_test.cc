// PromptInput's less common keys: what decides Ctrl-R, the literal key, keys of other
// slots, unmatched sequences, and the colour an erased cell is left in.
#include "core/prompt_line.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/core_host.h"

namespace core {
namespace {

struct Case {
  const char* previous;
  const char* keys;
  const char* answer;
};

std::string answerTo(CoreHost& host, const std::string& previous, const char* keys) {
  std::string answer;
  host.backend().type(keys);
  host.command([&] {
    auto& field = wa().FindText;
    std::memcpy(field.text, previous.data(), previous.size());
    field.length = uint8_t(previous.size());
    FinishAndOpenPromptRow();
    Say("Find");
    PromptInput(field);
    answer = reinterpret_cast<const char*>(field.text);
  });
  return answer;
}

TEST(PromptInputKeys, AnswerTheseKeys) {
  const Case cases[] = {
      {"abc", "<Left><Left>^R<Enter>", "abc"},      // Ctrl-R shows the rest again
      {"abc", "<Left><Left><Alt-E><Enter>", "a"},   // 00h 12h is not Ctrl-R
      {"abc", "<Up>x<Enter>", "abcx"},              // another slot ends the first-key state
      {"abc", "^Kxy<Enter>", "y"},                  // an unmatched sequence keeps it
      {"abc", "^K^B<Enter>", "ab"},                 // MarkBlockBegin by its control keys
      {"abc", "^?<Enter>", "ab"},                   // 7Fh deletes left
      {"abc", "\xC2\xA0<Enter>", "abc"},            // FFh runs ScrollUp: ignored
      {"abc", "\xC3\x87<Enter>", "\x80"},           // 80h is typed
      {"abc", "^Px<Enter>", "x"},                   // the literal key as the first key
      {"abc", "<Left>^Px<Enter>", "abx"},           // typing overwrites
      {"abc", "<Left><Left><Right><Enter>", "ab"},
      {"abc", "<C-Left><Enter>", ""},
  };
  for (const auto& c : cases) {
    CoreHost host;
    EXPECT_EQ(answerTo(host, c.previous, c.keys), c.answer) << c.previous << " + " << c.keys;
  }
}

TEST(PromptInputKeys, ErasedCellsTakeThePromptColour) {
  CoreHost host;
  EXPECT_EQ(answerTo(host, "abc", "x<Enter>"), "x");
  EXPECT_EQ(host.trimmed(0), "Find: x");
  EXPECT_EQ(host.attribute(0, 6), 0x1E);
  EXPECT_EQ(host.attribute(0, 7), 0x70);
  EXPECT_EQ(host.attribute(0, 8), 0x70);
  EXPECT_EQ(host.attribute(0, 9), 0x1E);
  auto& video = host.machine().pc().video;
  EXPECT_EQ(video.cursorColumn(), 7) << "the cursor after the last character written";
}

}  // namespace
}  // namespace core

namespace core {
namespace {

TEST(PromptQuestions, AreNotAnsweredFromTheKeyQueue) {
  for (bool yesNo : {false, true}) {
    CoreHost host;
    std::strcpy(reinterpret_cast<char*>(host.control.KeyQueue.address()), "y\x1B");
    ASSERT_EQ(host.command([yesNo] {
      FinishAndOpenPromptRow();
      if (yesNo) {
        ConfirmYesNo();
      } else {
        WaitForEscape();
      }
    }), CoreHost::State::Paused) << yesNo;
    EXPECT_STREQ(reinterpret_cast<const char*>(host.control.KeyQueue.address()), "y\x1B");
  }
}

}  // namespace
}  // namespace core
