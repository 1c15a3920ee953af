// The prompt row: PromptInput's editing, the yes/no question, the Esc wait and Ctrl-U.
#include "core/prompt_line.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/core_host.h"

namespace core {
namespace {

using State = CoreHost::State;

// Runs PromptInput on FindText after "Find" with the previous answer and keys; gives
// the answer and the prompt row as it was when Enter came.
struct PromptRun {
  std::string answer, row;
  int exitCode;
};

PromptRun prompt(const std::string& previous, const std::string& keys) {
  CoreHost host;
  std::string answer, row;
  host.backend().type(keys);
  host.command([&] {
    auto& field = wa().FindText;
    std::memcpy(field.text, previous.data(), previous.size());
    field.length = uint8_t(previous.size());
    FinishAndOpenPromptRow();
    Say("Find");
    PromptInput(field);
    answer = reinterpret_cast<const char*>(field.text);
    row = host.trimmed(0);
  });
  return {answer, row, host.exitCode()};
}

TEST(PromptInput, EditsTheLastAnswer) {
  struct Case { const char* previous; const char* keys; const char* answer; const char* row; };
  const Case cases[] = {
      {"abc", "<Enter>", "abc", "Find: abc"},
      {"abc", "x<Enter>", "x", "Find: x"},
      {"abc", "x^R<Enter>", "xbc", "Find: xbc"},
      {"abc", "<Left><Enter>", "ab", "Find: ab"},
      {"abc", "<F7><F7><Enter>", "a", "Find: a"},
      {"", "<BS><BS>q<Enter>", "q", "Find: q"},
      {"abc", "<Esc><Enter>", "abc", "Find: abc"},
      {"abc", "<C-Left>z<C-Right><Enter>", "zbc", "Find: zbc"},
      {"", "^P^A<Enter>", "\x01", "Find: ^A"},
      {"", "^P^Ax<BS><BS>y<Enter>", "y", "Find: y"},
      {"", "0123456789012345678901234567890123<Enter>", "012345678901234567890123456789",
       "Find: 012345678901234567890123456789"},
  };
  for (const auto& c : cases) {
    auto run = prompt(c.previous, c.keys);
    EXPECT_EQ(run.answer, c.answer) << c.previous << " + " << c.keys;
    EXPECT_EQ(run.row, c.row) << c.previous << " + " << c.keys;
  }
}

TEST(PromptInput, ColoursTheLabelAndTheAnswerApart) {
  CoreHost host;
  host.backend().type("ab");
  host.command([] {
    FinishAndOpenPromptRow();
    Say("Find");
    PromptInput(wa().FindText);
  });
  EXPECT_EQ(host.trimmed(0), "Find: ab");
  EXPECT_EQ(host.attribute(0, 0), 0x70);
  EXPECT_EQ(host.attribute(0, 5), 0x70);
  EXPECT_EQ(host.attribute(0, 6), 0x1E);
  EXPECT_EQ(host.attribute(0, 20), 0x1E) << "the row is cleared in the text colour";
}

TEST(PromptInput, CtrlUInterruptsTheCommand) {
  CoreHost host;
  host.backend().type("ab^U");
  ASSERT_EQ(host.command([] {
    FinishAndOpenPromptRow();
    Say("Find");
    PromptInput(wa().FindText);
  }), State::Paused);
  EXPECT_EQ(host.trimmed(0), "*** INTERRUPTED. Press <ESC>");
  EXPECT_EQ(host.attribute(0, 0), 0x70);
  ASSERT_EQ(host.type("x<Enter><Esc>"), State::Finished);
  EXPECT_EQ(host.exitCode(), CoreHost::kRoutineAbandoned);
}

TEST(ConfirmYesNo, TakesOnlyYOrNFromTheKeyboard) {
  for (auto [keys, yes] : {std::pair{"xq<Up>y", true}, std::pair{"<Enter>N", false}}) {
    CoreHost host;
    host.backend().type(keys);
    bool answer = !yes;
    host.command([&] {
      FinishAndOpenPromptRow();
      SayMessage("Overwrite old C:\\X");
      answer = ConfirmYesNo();
    });
    EXPECT_EQ(answer, yes);
    EXPECT_EQ(host.trimmed(0), std::string("Overwrite old C:\\X (Y/N)? ") + (yes ? "Y" : "N"));
  }
}

TEST(WaitForEscape, SwallowsEveryOtherKey) {
  CoreHost host;
  host.backend().type("abc^K^D");
  ASSERT_EQ(host.command([] {
    FinishAndOpenPromptRow();
    SayMessage("*** No Errors Found");
    WaitForEscape();
  }), State::Paused);
  EXPECT_EQ(host.backend().keysLeft(), 0u);
  ASSERT_EQ(host.type("<Esc>"), State::Finished);
  EXPECT_EQ(host.exitCode(), CoreHost::kRoutineReturned);
}

TEST(SayMarked, HighBytesStandOutInTheTextColour) {
  CoreHost host;
  host.command([] {
    OpenPromptRow();
    const uint8_t text[] = {'R', 'e', 0xD9, 0x80, 'z', 0};
    SayMarked(text);
  });
  EXPECT_EQ(host.trimmed(0), "ReYz");
  EXPECT_EQ(host.attribute(0, 1), 0x70);
  EXPECT_EQ(host.attribute(0, 2), 0x1E);
  EXPECT_EQ(host.attribute(0, 3), 0x70);
}

}  // namespace
}  // namespace core
