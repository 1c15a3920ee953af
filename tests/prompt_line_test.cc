// The prompt row: PromptInput's editing, the yes/no question, the Esc wait and Ctrl-U.
#include "core/prompt_line.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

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

PromptRun prompt(CoreHost& host, const std::string& previous, const std::string& keys) {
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

PromptRun prompt(const std::string& previous, const std::string& keys) {
  CoreHost host;
  return prompt(host, previous, keys);
}

TEST(PromptInput, EditsTheLastAnswer) {
  struct Case {
    const char* previous;
    const char* keys;
    const char* answer;
    const char* row;
  };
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

// Every field takes as many characters as its maximum and keeps the rest out, leaving
// the bytes behind it in the WorkArea as they were.
TEST(PromptInput, EachFieldStopsAtItsMaximum) {
  struct Case {
    const char* name;
    std::size_t maximum;
    std::size_t end;  // the first WorkArea byte behind the field
    void (*edit)();
    uint8_t* (*text)();
  };
  const Case cases[] = {
      {"FindText", 30, offsetof(WorkArea, FindText) + sizeof(WorkArea::FindText),
       [] { PromptInput(wa().FindText); }, [] { return wa().FindText.text; }},
      {"ReplaceText", 30, offsetof(WorkArea, ReplaceText) + sizeof(WorkArea::ReplaceText),
       [] { PromptInput(wa().ReplaceText); }, [] { return wa().ReplaceText.text; }},
      {"OptionsText", 10, offsetof(WorkArea, OptionsText) + sizeof(WorkArea::OptionsText),
       [] { PromptInput(wa().OptionsText); }, [] { return wa().OptionsText.text; }},
      {"BlockFileName", 64, offsetof(WorkArea, BlockFileName) + sizeof(WorkArea::BlockFileName),
       [] { PromptInput(wa().BlockFileName); }, [] { return wa().BlockFileName.text; }},
  };
  const std::string typed(70, 'k');
  for (const auto& c : cases) {
    CoreHost host;
    host.backend().type(typed + "<Enter>");
    std::string answer;
    uint8_t behind[2] = {}, behindBefore[2] = {};
    host.command([&] {
      auto* bytes = reinterpret_cast<uint8_t*>(&wa());
      std::memcpy(behindBefore, bytes + c.end, sizeof behindBefore);
      FinishAndOpenPromptRow();
      c.edit();
      answer = reinterpret_cast<const char*>(c.text());
      std::memcpy(behind, bytes + c.end, sizeof behind);
    });
    EXPECT_EQ(answer, typed.substr(0, c.maximum)) << c.name;
    EXPECT_EQ(std::memcmp(behind, behindBefore, sizeof behind), 0) << c.name;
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
  }),
            State::Paused);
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
  }),
            State::Paused);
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

// Less common keys: what decides Ctrl-R, the literal key, keys of other slots, unmatched
// sequences, and the colour an erased cell is left in.
struct KeyCase {
  const char* previous;
  const char* keys;
  const char* answer;
};

TEST(PromptInputKeys, AnswerTheseKeys) {
  const KeyCase cases[] = {
      {"abc", "<Left><Left>^R<Enter>", "abc"},     // Ctrl-R shows the rest again
      {"abc", "<Left><Left><Alt-E><Enter>", "a"},  // 00h 12h is not Ctrl-R
      {"abc", "<Up>x<Enter>", "abcx"},             // another slot ends the first-key state
      {"abc", "^Kxy<Enter>", "y"},                 // an unmatched sequence keeps it
      {"abc", "^K^B<Enter>", "ab"},                // MarkBlockBegin by its control keys
      {"abc", "^?<Enter>", "ab"},                  // 7Fh deletes left
      {"abc", "\xC2\xA0<Enter>", "abc"},           // FFh runs ScrollUp: ignored
      {"abc", "\xC3\x87<Enter>", "\x80"},          // 80h is typed
      {"abc", "^Px<Enter>", "x"},                  // the literal key as the first key
      {"abc", "<Left>^Px<Enter>", "abx"},          // typing overwrites
      {"abc", "<Left><Left><Right><Enter>", "ab"},
      {"abc", "<C-Left><Enter>", ""},
  };
  for (const auto& c : cases) {
    CoreHost host;
    EXPECT_EQ(prompt(host, c.previous, c.keys).answer, c.answer) << c.previous << " + " << c.keys;
  }
}

TEST(PromptInputKeys, ErasedCellsTakeThePromptColour) {
  CoreHost host;
  EXPECT_EQ(prompt(host, "abc", "x<Enter>").answer, "x");
  EXPECT_EQ(host.trimmed(0), "Find: x");
  EXPECT_EQ(host.attribute(0, 6), 0x1E);
  EXPECT_EQ(host.attribute(0, 7), 0x70);
  EXPECT_EQ(host.attribute(0, 8), 0x70);
  EXPECT_EQ(host.attribute(0, 9), 0x1E);
  auto& video = host.machine().pc().video;
  EXPECT_EQ(video.cursorColumn(), 7) << "the cursor after the last character written";
}

// Answers too wide for the prompt row run on over the text rows below it.
struct WideAnswer {
  const char* name;
  uint8_t mode;
  std::string keys;  // the command, its earlier prompts and the answer
  const char* label;
  int cells;            // the row's width
  const char* toEnter;  // Enter, and the later prompts' answers
};

std::string numberedLines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i)
    text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// 64 characters, no two neighbours alike, so that a misplaced cell shows.
const std::string kLongAnswer = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.-";

const WideAnswer kWideAnswers[] = {
    {"block file name at 80 columns", 3, "^K^R" + kLongAnswer, "Read block from file: ", 80,
     "<Enter>"},
    {"replacement at 40 columns", 1, "^Q^Azzz<Enter>" + kLongAnswer.substr(0, 30),
     "Replace with: ", 40, "<Enter><Enter>"},
};

// What rows 0 and 1 should show of a prompt with this answer, to the width of the answer.
std::pair<std::string, std::string> promptCells(const WideAnswer& c, const std::string& answer) {
  std::string cells = c.label + answer;
  return {cells.substr(0, std::size_t(c.cells)),
          cells.size() > std::size_t(c.cells) ? cells.substr(std::size_t(c.cells)) : ""};
}

TEST(PromptInput, AWideAnswerWrapsAndBackspaceErasesAcrossTheWrap) {
  for (const auto& c : kWideAnswers) {
    CoreHost host(numberedLines(40), c.mode);
    ASSERT_EQ(host.edit(c.keys), State::Paused) << c.name;
    std::string answer =
        kLongAnswer.substr(0, c.keys.find("<Enter>") == std::string::npos ? 64 : 30);
    auto [top, wrapped] = promptCells(c, answer);
    ASSERT_FALSE(wrapped.empty()) << c.name;
    EXPECT_EQ(host.row(0), top) << c.name;
    EXPECT_EQ(host.row(1).substr(0, wrapped.size()), wrapped) << c.name;
    // Back over the wrap, then on again: the screen shows what the field holds.
    ASSERT_EQ(host.type("<BS><BS><BS><BS><BS><BS><BS><BS>"), State::Paused);
    answer.resize(answer.size() - 8);
    std::string topAfter = promptCells(c, answer).first;
    EXPECT_EQ(host.row(0), topAfter + std::string(std::size_t(c.cells) - topAfter.size(), ' '))
        << c.name;
    EXPECT_EQ(host.row(1).substr(0, wrapped.size()), std::string(wrapped.size(), ' ')) << c.name;
    ASSERT_EQ(host.type("xyz"), State::Paused);
    answer += "xyz";
    auto [topAgain, wrappedAgain] = promptCells(c, answer);
    EXPECT_EQ(host.row(0).substr(0, topAgain.size()), topAgain) << c.name;
    EXPECT_EQ(host.row(1).substr(0, wrapped.size()),
              wrappedAgain + std::string(wrapped.size() - wrappedAgain.size(), ' '))
        << c.name;
    EXPECT_EQ(host.machine().pc().video.cursorRow(), wrappedAgain.empty() ? 0 : 1) << c.name;
  }
}

// However the prompt ends, the text rows it wrote over show the text again.
TEST(PromptInput, RowsAWideAnswerWroteOverAreDrawnAgain) {
  struct Ending {
    const char* name;
    bool enter;
  };
  for (const auto& c : kWideAnswers)
    for (const auto& e : {Ending{"Ctrl-U", false}, Ending{"Enter", true}}) {
      CoreHost host(numberedLines(40), c.mode);
      ASSERT_EQ(host.edit(c.keys + (e.enter ? c.toEnter : "^U")), State::Paused)
          << c.name << ", " << e.name;
      EXPECT_EQ(host.trimmed(1), "line 1") << c.name << ", " << e.name << ": during any message";
      EXPECT_EQ(host.trimmed(2), "line 2") << c.name << ", " << e.name;
      ASSERT_EQ(host.type("<Esc>^U<Esc><Down><Down><Up><Up>"), State::Paused);
      for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(host.trimmed(r), "line " + std::to_string(r)) << c.name << ", " << e.name;
      EXPECT_EQ(host.text(), numberedLines(40)) << c.name << ", " << e.name;
    }
}

// An exit key leaves the core from inside the prompt; the next entry shows the text.
TEST(PromptInput, RowsAWideAnswerWroteOverAreDrawnAfterAnExitKey) {
  for (const auto& c : kWideAnswers)
    for (uint8_t flags : {uint8_t(0), uint8_t(kResumeEdit)}) {
      CoreHost host(numberedLines(40), c.mode);
      ASSERT_EQ(host.edit(c.keys + "^K^Q"), State::Finished) << c.name;
      EXPECT_EQ(host.exitCode(), 0) << c.name;
      host.control.ModeFlags |= flags;
      ASSERT_EQ(host.edit(), State::Paused) << c.name;
      for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(host.trimmed(r), "line " + std::to_string(r)) << c.name << " " << int(flags);
    }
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
    }),
              CoreHost::State::Paused)
        << yesNo;
    EXPECT_STREQ(reinterpret_cast<const char*>(host.control.KeyQueue.address()), "y\x1B");
  }
}

}  // namespace
}  // namespace core
