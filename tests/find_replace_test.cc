// Find, replace and find-next in the running core: where the cursor ends, the text left,
// the messages, every option, the replace question and its blinking cursor, and the
// screen during a long replacement.
#include "core/find_replace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/cursor_commands.h"
#include "platform/pc/key_names.h"
#include "tests/core_host.h"

namespace core {
namespace {

using State = CoreHost::State;

constexpr const char* kNotFound = "Search string not found. Press <ESC>";
constexpr const char* kInterrupted = "*** INTERRUPTED. Press <ESC>";
constexpr const char* kQuestion = "Replace (Y/N): ";

// Key notation for a prompt answer: control bytes through Ctrl-P, < and ^ by name.
std::string typed(const std::string& answer) {
  std::string keys;
  for (unsigned char b : answer) {
    if (b < 0x20)
      keys += std::string("^P^") + char(b + 0x40);
    else if (b == '<')
      keys += "<lt>";
    else if (b == '^')
      keys += "<caret>";
    else
      keys += char(b);
  }
  return keys;
}

std::string findKeys(const std::string& pattern, const std::string& options) {
  return "^Q^F" + typed(pattern) + "<Enter>" + typed(options) + "<Enter>";
}
std::string replaceKeys(const std::string& pattern, const std::string& replacement,
                        const std::string& options) {
  return "^Q^A" + typed(pattern) + "<Enter>" + typed(replacement) + "<Enter>" + typed(options) +
         "<Enter>";
}

// Answers the replace question through the host's poll procedure, which the core calls
// while it blinks: each answer is typed once the question has waited one pause.
class Answerer {
 public:
  Answerer(CoreHost& host, const std::string& answers)
      : host_(host), answers_(pc::parseKeys(answers)) {
    current_ = this;
    host.control.PollProc = &Answerer::poll;
  }
  ~Answerer() { current_ = nullptr; }
  int questionsLeftOpen() const { return unanswered_; }

  static bool questionShown(CoreHost& host) { return host.row(0).rfind(kQuestion, 0) == 0; }

 private:
  static void poll(void*, uint16_t, uint16_t) {
    Answerer& a = *current_;
    std::size_t pauses = a.host_.backend().pauses().size();
    if (pauses == a.pausesSeen_ || !questionShown(a.host_)) return;
    a.pausesSeen_ = pauses;
    if (a.next_ < a.answers_.size()) {
      a.host_.machine().pc().keyboard.type(a.answers_[a.next_++]);
    } else {
      ++a.unanswered_;  // a question too many: it is answered no, so the test ends
      a.host_.machine().pc().keyboard.type(pc::KeyWord::ascii('n'));
    }
  }

  static inline Answerer* current_ = nullptr;
  CoreHost& host_;
  std::vector<pc::KeyWord> answers_;
  std::size_t next_ = 0, pausesSeen_ = 0;
  int unanswered_ = 0;
};

struct SearchCase {
  const char* name;
  std::string text;
  uint16_t cursor;
  std::string pattern;
  std::optional<std::string> replacement;  // FindReplace when given, else Find
  std::string options;
  std::string answers;  // one key for each replace question
  uint16_t expectedCursor;
  std::string expectedText;
  std::string message;  // left on the status row; empty when the status line is back
  uint16_t blockBegin = 0, blockEnd = 0;

  SearchCase inBlock(uint16_t begin, uint16_t end) const {
    SearchCase c = *this;
    c.blockBegin = begin;
    c.blockEnd = end;
    return c;
  }
};
void PrintTo(const SearchCase& c, std::ostream* out) {
  *out << c.name;
}

SearchCase find(const char* name, std::string text, uint16_t cursor, std::string pattern,
                std::string options, uint16_t expectedCursor, std::string message = {}) {
  std::string expectedText = text;
  return {name,
          std::move(text),
          cursor,
          std::move(pattern),
          std::nullopt,
          std::move(options),
          {},
          expectedCursor,
          std::move(expectedText),
          std::move(message)};
}
SearchCase replace(const char* name, std::string text, uint16_t cursor, std::string pattern,
                   std::string replacement, std::string options, std::string answers,
                   uint16_t expectedCursor, std::string expectedText, std::string message = {}) {
  return {name,
          std::move(text),
          cursor,
          std::move(pattern),
          std::move(replacement),
          std::move(options),
          std::move(answers),
          expectedCursor,
          std::move(expectedText),
          std::move(message)};
}

class Search : public testing::TestWithParam<SearchCase> {};

TEST_P(Search, EndsWithTheExpectedCursorTextAndMessage) {
  const SearchCase& c = GetParam();
  CoreHost host(c.text);
  Answerer answerer(host, c.answers);
  host.control.CursorOffset = c.cursor;
  host.control.BlockBegin = c.blockBegin;
  host.control.BlockEnd = c.blockEnd;
  std::string keys = c.replacement ? replaceKeys(c.pattern, *c.replacement, c.options)
                                   : findKeys(c.pattern, c.options);
  ASSERT_EQ(host.edit(keys), State::Paused);
  std::string shown = host.trimmed(0);
  EXPECT_EQ(shown.rfind("      Line ", 0) == 0 ? "" : shown, c.message);
  if (!c.message.empty()) {
    ASSERT_EQ(host.type("<Esc>"), State::Paused);
  }
  EXPECT_EQ(uint16_t(CursorPosition() - wa().textStart()), c.expectedCursor);
  ASSERT_EQ(host.type("^K^D"), State::Finished);
  EXPECT_EQ(host.text(), c.expectedText);
  EXPECT_EQ(answerer.questionsLeftOpen(), 0);
  EXPECT_EQ(bool(host.control.ChangeFlags & kTextChanged), c.expectedText != c.text);
}

INSTANTIATE_TEST_SUITE_P(
    FindReplace, Search,
    testing::Values(
        // Direction and the repeat count.
        find("ForwardFindsAMatchAtTheCursor", "abc abc", 4, "abc", "", 7),
        find("BackwardFindsOnlyMatchesBeforeTheCursor", "abc abc", 4, "abc", "B", 0),
        find("BackwardWithNothingBefore", "xy abc", 3, "abc", "b", 3, kNotFound),
        find("NotFoundLeavesTheCursor", "abc", 1, "zz", "", 1, kNotFound),
        find("TheThirdOccurrence", "ab ab ab ab", 3, "ab", "3", 11),
        find("RepeatCountBeyondTheOccurrences", "ab ab", 0, "ab", "3", 5, kNotFound),
        find("RepeatCountZeroMeansOne", "ab ab", 0, "ab", "0", 2),
        find("RepeatCountFromDigitsAnywhere", "ab ab ab ab ab ab ab ab ab ab ab ab ab", 0, "ab",
             "1x2", 35),
        find("BackwardThirdOccurrence", "ab ab ab ab", 11, "ab", "B3", 3),
        // Ranges.
        replace("GlobalIgnoresTheRepeatCount", "x x x x x x x", 6, "x", "yy", "G5N", "", 20,
                "yy yy yy yy yy yy yy"),
        find("GlobalFindEndsAfterTheLastOccurrence", "ab ab ab x", 0, "ab", "G", 8),
        find("GlobalWithNoneEndsAtTheTextStart", "abc", 2, "zz", "G", 0),
        find("GlobalBackwardEndsOnTheFirstOccurrence", "x ab ab", 0, "ab", "GB", 2),
        find("GlobalBackwardWithNoneEndsOnTheFinalCr", "abc", 0, "zz", "BG", 3),
        replace("LocalAndGlobalActLikeLocal", "x x x x", 0, "x", "y", "LGN", "", 5, "x y y x")
            .inBlock(2, 5),
        replace("GlobalAndLocalActLikeLocal", "x x x x", 0, "x", "y", "GLN", "", 5, "x y y x")
            .inBlock(2, 5),
        find("LocalWithNoneEndsAtTheBlockBegin", "abc abc", 0, "zz", "L", 4).inBlock(4, 6),
        find("LocalBackwardWithNoneEndsAtTheBlockEnd", "abc abc", 0, "zz", "LB", 6).inBlock(4, 6),
        find("LocalForwardStopsAtTheBlockEnd", "xx abcd yy", 0, "abcd", "L", 0).inBlock(0, 5),
        find("LocalBackwardMayRunPastTheBlockEnd", "xx abcd yy", 0, "abcd", "LB", 3).inBlock(0, 5),
        find("LocalWorksWithTheBlockHidden", "ab ab ab", 0, "ab", "L", 5).inBlock(3, 6),
        // Case.
        find("IgnoreCaseFindsTheOtherCase", "say Hello", 0, "hELLO", "U", 9),
        find("CaseMattersWithoutU", "say Hello", 0, "hello", "", 0, kNotFound),
        find("IgnoreCaseLeavesAtAndBacktickApart", "a`b", 0, "@b", "U", 0, kNotFound),
        find("IgnoreCaseLeavesBracketsApart", "a{b", 0, "[b", "u", 0, kNotFound),
        // Whole words; the search limits count as boundaries.
        find("WholeWordNotInsideAWord", "concatenate", 0, "cat", "W", 0, kNotFound),
        find("WholeWordNotBeforeADigit", "cat9", 0, "cat", "W", 0, kNotFound),
        find("WholeWordNotAfterADigit", "9cat", 0, "cat", "W", 0, kNotFound),
        find("WholeWordInParentheses", "(cat)", 0, "cat", "W", 4),
        find("WholeWordAtTheTextStart", "cat x", 0, "cat", "W", 3),
        find("WholeWordBeforeTheFinalCr", "x cat", 0, "cat", "W", 5),
        find("WholeWordEndingAtTheBlockEnd", "a catx", 0, "cat", "LW", 5).inBlock(2, 5),
        find("WholeWordStartingAtTheBlockBegin", "xcat y", 0, "cat", "LW", 4).inBlock(1, 6),
        find("WholeWordPassesToTheNextCandidate", "cats cat", 0, "cat", "W", 8),
        // Sound-alike comparison, which includes the whole-word test.
        find("SoundAlikeSmyth", "Mr Smyth.", 0, "smith", "S", 8),
        replace("SoundAlikeTakesATrailingVowel", "smithe is", 0, "smith", "X", "SN", "", 1, "X is"),
        find("SoundAlikeNotSmithson", "smithson", 0, "smith", "S", 0, kNotFound),
        find("SoundAlikeQIsInTheCGroup", "in Irak now", 0, "iraq", "S", 7),
        find("SoundAlikeQIsNotAnN", "in Iran now", 0, "iraq", "S", 0, kNotFound),
        find("SoundAlikeFirstLetterIsNotCoded", "a Kat", 0, "cat", "S", 0, kNotFound),
        find("SoundAlikeRepeatedCodeAcrossAVowel", "a bt c", 0, "btot", "S", 4),
        find("SoundAlikeDoubledLetters", "a sas b", 0, "sass", "S", 5),
        find("SoundAlikeDigitsAreOneGroup", "x 1234 y", 0, "1999", "S", 6),
        find("SoundAlikeDigitIsNotALetter", "x 1a y", 0, "12", "S", 0, kNotFound),
        // Replacing.
        replace("GlobalNoQueryAOverBb", "aaa", 0, "a", "bb", "GN", "", 6, "bbbbbb"),
        replace("ReplaceAtTheCursorEndsAfterTheReplacement", "a a a", 2, "a", "XYZ", "N", "", 5,
                "a XYZ a"),
        replace("ShorterReplacement", "abcabc", 0, "abc", "x", "GN", "", 2, "xx"),
        replace("EmptyReplacement", "a-b-c", 0, "-", "", "GN", "", 2, "abc"),
        replace("BackwardReplacesTheNearestBefore", "a a a", 3, "a", "X", "B", "Y", 2, "a X a"),
        replace("BackwardGlobalFromTheEnd", "a a a", 0, "a", "bb", "BGN", "", 0, "bb bb bb"),
        replace("ReplacementHoldingTheSearchString", "a a", 0, "a", "aa", "GN", "", 5, "aa aa"),
        replace("ReplaceRepeatCount", "a a a a", 0, "a", "b", "2N", "", 3, "b b a a"),
        replace("ReplaceNotFoundAfterSome", "a a", 0, "a", "b", "3N", "", 3, "b b", kNotFound),
        replace("ReplaceInTheBlockOnly", "a a a a", 0, "a", "bcd", "LN", "", 9, "a bcd bcd a")
            .inBlock(2, 5),
        // The question.
        replace("AnsweredYes", "a a a", 0, "a", "X", "G", "YYY", 5, "X X X"),
        replace("AnsweredCtrlYAndLowerCase", "a a a", 0, "a", "X", "G", "^Yy^Y", 5, "X X X"),
        replace("AnyOtherKeySkips", "a a a", 0, "a", "X", "G", "Yq<Esc>", 5, "X a a"),
        // The 00h of an extended key skips one occurrence and its scan code (4Dh) the next.
        replace("AnExtendedKeySkipsTwice", "a a a", 0, "a", "X", "G", "<Right>Y", 5, "a a X"),
        replace("CtrlUAbandonsKeepingWhatWasReplaced", "a a a", 0, "a", "X", "G", "Y^U", 3, "X a a",
                kInterrupted),
        replace("SkippedOccurrenceWithARepeatCount", "a a a", 0, "a", "X", "2", "nY", 3, "a X a"),
        // The empty search string.
        find("EmptyStringAtTheStartPosition", "abc", 1, "", "", 1),
        find("EmptyStringAtTheFinalCr", "abc", 3, "", "", 3, kNotFound),
        find("EmptyStringBackwardAtTheFinalCr", "abc", 3, "", "B", 3),
        find("EmptyStringBackwardAtTheTextStart", "abc", 0, "", "B", 0, kNotFound),
        find("EmptyStringInARangeIsFoundOnce", "abc", 2, "", "G", 0),
        replace("EmptyStringReplacedOnceInARange", "abc", 2, "", "x", "GN", "", 1, "xabc"),
        // Bytes are compared as they are, line ends included.
        find("LineEndInTheSearchString", "ab\r\ncd\r\nx", 0, "\r\nx", "", 9),
        replace("JoiningLines", "ab\r\ncd", 0, "\r\n", "+", "GN", "", 3, "ab+cd")),
    [](const testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST(FindReplace, NotFoundSwallowsEveryKeyButEscape) {
  CoreHost host("abc");
  ASSERT_EQ(host.edit(findKeys("zz", "") + "xy<Enter>^K^D<Alt-X>"), State::Paused);
  EXPECT_EQ(host.trimmed(0), kNotFound);
  ASSERT_EQ(host.type("<Esc>Q^K^D"), State::Finished);
  EXPECT_EQ(host.text(), "Qabc");
}

TEST(FindReplace, FindNextRepeatsTheLastFind) {
  CoreHost host("ab ab ab");
  ASSERT_EQ(host.edit(findKeys("AB", "u") + "^L"), State::Paused);
  EXPECT_EQ(CursorPosition() - wa().textStart(), 5);
  ASSERT_EQ(host.type("^L"), State::Paused);
  EXPECT_EQ(CursorPosition() - wa().textStart(), 8);
  ASSERT_EQ(host.type("^L"), State::Paused);
  EXPECT_EQ(host.trimmed(0), kNotFound);
}

TEST(FindReplace, FindNextRepeatsTheLastReplace) {
  CoreHost host("a a a");
  ASSERT_EQ(host.edit(replaceKeys("a", "X", "N") + "^L"), State::Paused);
  EXPECT_EQ(CursorPosition() - wa().textStart(), 3);
  ASSERT_EQ(host.type("^K^D"), State::Finished);
  EXPECT_EQ(host.text(), "X X a");
}

TEST(FindReplace, FindAfterAReplaceOnlyFinds) {
  CoreHost host("a a a");
  ASSERT_EQ(host.edit(replaceKeys("a", "X", "N") + findKeys("a", "") + "^L^K^D"), State::Finished);
  EXPECT_EQ(host.text(), "X a a");
  EXPECT_EQ(host.control.CursorOffset, 5);
}

TEST(FindReplace, FindNextBeforeAnyFindStaysAtTheEndOfTheLinesText) {
  CoreHost host("abc\r\ndef");
  ASSERT_EQ(host.edit("<Right><Right><Right><Right><Right>^L"), State::Paused);
  EXPECT_EQ(wa().CursorColumn.index(), 3);
}

TEST(FindReplace, PromptsOfferTheLastAnswers) {
  CoreHost host("one two one");
  ASSERT_EQ(host.edit(replaceKeys("one", "1", "GN") + "^Q^A"), State::Paused);
  EXPECT_EQ(host.trimmed(0), "Find: one");
  ASSERT_EQ(host.type("<Enter>"), State::Paused);
  EXPECT_EQ(host.trimmed(0), "Replace with: 1");
  ASSERT_EQ(host.type("<Enter>"), State::Paused);
  EXPECT_EQ(host.trimmed(0), "Options: GN");
  ASSERT_EQ(host.type("<Enter>^K^D"), State::Finished);
  EXPECT_EQ(host.text(), "1 two 1");
}

TEST(FindReplace, CtrlUInAPromptAbandonsTheCommand) {
  CoreHost host("abc abc");
  ASSERT_EQ(host.edit("^Q^Fabc<Enter>^U"), State::Paused);
  EXPECT_EQ(host.trimmed(0), kInterrupted);
  ASSERT_EQ(host.type("<Esc>"), State::Paused);
  EXPECT_EQ(CursorPosition() - wa().textStart(), 0);
}

TEST(FindReplace, MarksAndMarkersBehindTheReplacementsMoveWithThem) {
  CoreHost host("aaa\r\nzz");
  host.control.BlockBegin = 5;
  host.control.BlockEnd = 7;
  host.setMarker(0, 0);
  host.setMarker(1, 2);
  host.setMarker(2, 5);
  ASSERT_EQ(host.edit(replaceKeys("a", "bb", "GN")), State::Paused);
  EXPECT_EQ(CursorPosition() - wa().textStart(), 6);
  EXPECT_EQ(host.marker(0), 0);
  EXPECT_EQ(host.marker(1), 4) << "on the last a, which became the last bb";
  EXPECT_EQ(host.marker(2), 8);
  ASSERT_EQ(host.type("^K^D"), State::Finished);
  EXPECT_EQ(host.text(), "bbbbbb\r\nzz");
  EXPECT_EQ(host.control.BlockBegin, 8);
  EXPECT_EQ(host.control.BlockEnd, 10);
}

// The replace question: the cursor alternates between the occurrence and the question,
// four pauses of 100 units at each, and the key is looked for before every pause.
TEST(FindReplace, TheCursorBlinksBetweenTheOccurrenceAndTheQuestion) {
  struct Look {
    uint64_t ms;
    int row, column;
  };
  static CoreHost* host;
  static std::vector<Look> looks;
  CoreHost h("say a word");
  host = &h;
  looks.clear();
  h.control.PollProc = [](void*, uint16_t, uint16_t) {
    if (looks.size() == 12 || !Answerer::questionShown(*host)) return;
    pc::Pc& pc = host->machine().pc();
    looks.push_back({pc.clock().milliseconds(), pc.video.cursorRow(), pc.video.cursorColumn()});
    if (looks.size() == 12) pc.keyboard.type(pc::KeyWord::ascii('y'));
  };
  ASSERT_EQ(h.edit(replaceKeys("a", "A", "")), State::Paused);
  ASSERT_EQ(looks.size(), 12u);
  // With DelayFactor 5 a pause is 125 ms: the cursor moves twice a second.
  for (std::size_t i = 0; i < looks.size(); ++i) {
    bool atText = (i / 4) % 2 == 0;
    EXPECT_EQ(looks[i].ms - looks[0].ms, 125 * i) << i;
    EXPECT_EQ(looks[i].row, atText ? 1 : 0) << i;
    EXPECT_EQ(looks[i].column, atText ? 2 : 15) << i;
  }
  EXPECT_EQ(h.trimmed(0).rfind("      Line", 0), 0u);
  ASSERT_EQ(h.type("^K^D"), State::Finished);
  EXPECT_EQ(h.text(), "sAy a word");
}

TEST(FindReplace, TheQuestionStandsOutInTwoColours) {
  CoreHost host("a a");
  static CoreHost* current;
  static std::vector<uint8_t> colours;
  current = &host;
  colours.clear();
  host.control.PollProc = [](void*, uint16_t, uint16_t) {
    if (!colours.empty() || !Answerer::questionShown(*current)) return;
    for (int c = 0; c < 15; ++c)
      colours.push_back(current->attribute(0, c));
    current->machine().pc().keyboard.type(pc::KeyWord::ascii('n'));
  };
  ASSERT_EQ(host.edit(replaceKeys("a", "X", "")), State::Paused);
  ASSERT_EQ(colours.size(), 15u);
  for (int c = 0; c < 15; ++c)
    EXPECT_EQ(colours[c], c == 9 || c == 11 ? 0x1E : 0x70) << c;
}

// Sixty lines, each with one "a", for watching the window during a long replacement.
std::string sixtyLines() {
  std::string text;
  for (int i = 0; i < 60; ++i)
    text += i ? "\r\na line" : "a line";
  return text;
}

// What a poll procedure sees while the replacement of every "a" by "b" still runs.
struct ReplaceWatch {
  static inline CoreHost* host = nullptr;
  static inline bool typeAhead = false, typed = false;
  static inline std::vector<Position> lines;                    // the cursor's line at each look
  static inline std::vector<std::vector<std::string>> screens;  // after the key came
  static inline std::vector<std::pair<int, int>> cursors;       // likewise

  static bool running() {
    std::string text = CoreHost::coreText();
    return text.find('a') != std::string::npos;
  }
  static void poll(void*, uint16_t, uint16_t) {
    if (!(wa().Control.ChangeFlags & kTextChanged) || !running()) return;
    pc::Pc& pc = host->machine().pc();
    lines.push_back(wa().CurrentLine);
    if (typeAhead && !typed) {
      typed = true;
      pc.keyboard.type(pc::KeyWord::ascii('x'));
    }
    if (typed) {
      screens.push_back(host->machine().screenText());
      cursors.push_back({pc.video.cursorRow(), pc.video.cursorColumn()});
    }
  }
  static void watch(CoreHost& h, bool withKey) {
    host = &h;
    typeAhead = withKey;
    typed = false;
    lines.clear();
    screens.clear();
    cursors.clear();
    h.control.PollProc = &poll;
  }
};

TEST(FindReplace, TheWindowFollowsAReplacementWithoutQuery) {
  CoreHost host(sixtyLines());
  ReplaceWatch::watch(host, false);
  ASSERT_EQ(host.edit(replaceKeys("a", "b", "GN")), State::Paused);
  std::vector<Position> visited = ReplaceWatch::lines;
  visited.erase(std::unique(visited.begin(), visited.end()), visited.end());
  EXPECT_EQ(visited.size(), 60u) << "the cursor is on every line it replaces in";
  EXPECT_EQ(host.trimmed(22), "b line");
  EXPECT_EQ(host.trimmed(1), "b line");
}

TEST(FindReplace, ATypedAheadKeyStopsTheScreenUntilTheCommandLoopTakesIt) {
  CoreHost host(sixtyLines());
  ReplaceWatch::watch(host, true);
  ASSERT_EQ(host.edit(replaceKeys("a", "b", "GN")), State::Paused);
  ASSERT_GT(ReplaceWatch::screens.size(), 50u);
  for (std::size_t i = 1; i < ReplaceWatch::screens.size(); ++i) {
    ASSERT_EQ(ReplaceWatch::screens[i], ReplaceWatch::screens[0]) << i;
    ASSERT_EQ(ReplaceWatch::cursors[i], ReplaceWatch::cursors[0]) << i;
  }
  EXPECT_EQ(CoreHost::coreText().find('a'), std::string::npos);
  EXPECT_EQ(host.trimmed(22), "bx line") << "the key went in after the last replacement";
}

// Moving onto an occurrence in a line too long for the LineBuffer breaks that line; the
// occurrence is replaced where it went.
TEST(FindReplace, ALineBrokenOnTheWayStillGetsItsReplacements) {
  std::string x250(250, 'x');
  CoreHost host("start\r\n" + x250 + "ab" + std::string(28, 'x') + "ab" + std::string(18, 'x') +
                "\r\nab");
  ASSERT_EQ(host.edit(replaceKeys("ab", "ABC", "GN")), State::Paused);
  EXPECT_EQ(host.trimmed(0), "Line too long - CR inserted. Press <ESC>");
  ASSERT_EQ(host.type("<Esc>"), State::Paused);
  ASSERT_EQ(host.type("^K^D"), State::Finished);
  EXPECT_EQ(host.text(), "start\r\n" + std::string(242, 'x') + "\r\n" + std::string(8, 'x') +
                             "ABC" + std::string(28, 'x') + "ABC" + std::string(18, 'x') +
                             "\r\nABC");
}

// A find that ends in a line too long for the LineBuffer breaks it on arrival; the cursor
// still ends right after the occurrence, or on it going backward.
TEST(FindReplace, AFindEndingInALineBrokenOnArrivalEndsAtTheOccurrence) {
  struct Case {
    const char* options;
    uint16_t column;
  };
  for (Case c : {Case{"", 40}, Case{"B", 38}}) {
    CoreHost host("start\r\n" + std::string(280, 'x') + "ab" + std::string(20, 'y') + "\r\nend");
    host.control.CursorOffset = c.options[0] ? 312 : 0;  // backward from the last line
    ASSERT_EQ(host.edit(findKeys("ab", c.options)), State::Paused);
    EXPECT_EQ(host.trimmed(0), "Line too long - CR inserted. Press <ESC>");
    ASSERT_EQ(host.type("<Esc>"), State::Paused);
    EXPECT_EQ(CoreHost::coreText().substr(7, 244), std::string(242, 'x') + "\r\n") << c.options;
    EXPECT_EQ(wa().CurrentLine - wa().textStart(), 7 + 244) << c.options;
    EXPECT_EQ(wa().CursorColumn.index(), c.column) << c.options;
  }
}

// A line visited by the search is not stored on the way, so the blanks at its end stay
// and an occurrence among them is replaced where it is.
TEST(FindReplace, TrailingBlanksOfVisitedLinesStayInPlace) {
  CoreHost host("x\r\nab  \r\nab c");
  ASSERT_EQ(host.edit(replaceKeys(" ", "_", "GN") + "^K^D"), State::Finished);
  EXPECT_EQ(host.text(), "x\r\nab__\r\nab_c");
}

// A replacement of an LF joins the cursor's line to the one before; when a key typed
// ahead then has the next replacement made at once and it finds no room, the command
// loop takes up the joined line from its start.
struct KeyAfterFirstReplacement {
  static inline bool typed = false;
  static void poll(void*, uint16_t, uint16_t) {
    if (typed || !(wa().Control.ChangeFlags & kTextChanged)) return;
    typed = true;
    pc::machine().keyboard.type(pc::KeyWord::ascii('z'));
  }
};

TEST(FindReplace, AJoinedCursorLineLeftByAnOutOfSpaceStopIsTakenFromItsStart) {
  CoreHost host("a\r\nb\r\nc", 3, 1535);  // room for one byte more
  host.control.CursorOffset = 3;
  KeyAfterFirstReplacement::typed = false;
  host.control.PollProc = &KeyAfterFirstReplacement::poll;
  ASSERT_EQ(host.edit(replaceKeys("\r\n", "xyz", "GN")), State::Paused);
  EXPECT_EQ(host.trimmed(0), "ERROR: Out of space. Press <ESC>");
  ASSERT_EQ(host.type("<Esc>"), State::Paused);
  EXPECT_EQ(wa().CurrentLine, wa().textStart());
  EXPECT_EQ(host.trimmed(1), "axyzb");
  EXPECT_EQ(host.trimmed(2), "c");
  ASSERT_EQ(host.type("^K^D"), State::Finished);
  EXPECT_EQ(host.text(), "axyzb\r\nc");
}

// Going backward a match may run past the range, but a replacement never takes in the
// text's final CR, which ends the last line.
TEST(FindReplace, ABackwardReplacementLeavesTheFinalLineEnd) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* options;
    const char* after;
  };
  for (Case c : {Case{"\r\n", "\r\n\r", "BGN", "\r\n"}, Case{"ab", "b\r", "BN", "ab"}}) {
    CoreHost host(c.text);
    host.control.CursorOffset = 0xFFFF;
    ASSERT_EQ(host.edit(replaceKeys(c.pattern, "x", c.options) + "<Esc>^K^D"), State::Finished)
        << c.options;
    EXPECT_EQ(host.text(), c.after) << c.options;
    EXPECT_EQ(host.control.TextStart.address()[host.control.TextLength], 0x1A) << c.options;
  }
}

// Joining lines by replacing their line ends with nothing: a joined line too long for the
// LineBuffer is broken again as it loads, and the run does not take that break for an
// occurrence of its own, which would join and break the same line for ever.
TEST(FindReplace, ReplacingLineEndsLeavesTheBreaksItMakesAlone) {
  CoreHost host(std::string(200, 'a') + "\r\n" + std::string(100, 'b') + "\r\n" +
                std::string(200, 'c'));
  ASSERT_EQ(host.edit(replaceKeys("\r\n", "", "GN")), State::Paused);
  int escapes = 0;
  while (host.trimmed(0) == "Line too long - CR inserted. Press <ESC>" && escapes < 10) {
    ASSERT_EQ(host.type("<Esc>"), State::Paused);
    ++escapes;
  }
  EXPECT_EQ(escapes, 2) << "one break for each line the joins made too long";
  ASSERT_EQ(host.type("^K^D"), State::Finished);
  EXPECT_EQ(host.text(), std::string(200, 'a') + std::string(42, 'b') + "\r\n" +
                             std::string(58, 'b') + std::string(184, 'c') + "\r\n" +
                             std::string(16, 'c'));
}

}  // namespace
}  // namespace core
