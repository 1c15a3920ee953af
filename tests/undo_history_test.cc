// Undo and Redo in the running core: what a step is, what Undo puts back (text, cursor,
// block, markers, the text-changed bit), Redo until a new change, and the bounds.
#include "core/undo_history.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/work_area.h"
#include "tests/block_notation.h"
#include "tests/core_host.h"
#include "tests/editing_support.h"
#include "tests/editor_session.h"
#include "tests/temp_dir.h"

namespace core {
namespace {

using State = CoreHost::State;
using editor::repeated;

// Runs keys in a core and reads the text, cursor, block and marker 0 after each batch;
// each batch ends with ^K^S, which leaves the core as a save does, and the next resumes.
class UndoHost {
 public:
  explicit UndoHost(const MarkedText& start, uint16_t workAreaSize = 0xFFE0)
      : core_(start.text, 3, workAreaSize) {
    core_.machine().pc().dos.mountC(dir_.path());
    if (start.shown) core_.control.ModeFlags |= kBlockShown;
    core_.control.BlockBegin = start.begin;
    core_.control.BlockEnd = start.end;
    core_.control.CursorOffset = start.cursor;
    core_.setMarker(0, start.marker);
  }
  MarkedText after(const std::string& keys) {
    EXPECT_EQ(core_.edit(keys + "^K^S"), State::Finished) << keys;
    core_.control.ModeFlags |= kResumeEdit;
    const ControlBlock& c = core_.control;
    return {core_.text(), c.CursorOffset,  c.BlockBegin,
            c.BlockEnd,   core_.marker(0), (c.ModeFlags & kBlockShown) != 0};
  }
  bool changed() const { return core_.control.ChangeFlags & kTextChanged; }
  pc::TempDir& dir() { return dir_; }
  CoreHost& core() { return core_; }

 private:
  pc::TempDir dir_;
  CoreHost core_;
};

struct UndoCase {
  const char* name;
  std::string before;  // in the notation of block_notation.h
  std::string keys;
  std::string after;  // after the keys, and after each Redo of the last step
  std::string once;   // after one Undo
  std::string twice;  // after a second one
};
void PrintTo(const UndoCase& c, std::ostream* out) {
  *out << c.name;
}

class UndoScenario : public testing::TestWithParam<UndoCase> {};

TEST_P(UndoScenario, UndoOnceTwiceAndRedo) {
  const UndoCase& c = GetParam();
  UndoHost host(parseMarked(c.before));
  host.dir().write("IN", "read\r\nin");
  EXPECT_EQ(host.after(c.keys), parseMarked(c.after)) << "after the keys";
  EXPECT_EQ(host.after("^_"), parseMarked(c.once)) << "after one Undo";
  EXPECT_EQ(host.after("^^"), parseMarked(c.after)) << "after Undo and Redo";
  EXPECT_EQ(host.after("^_^_"), parseMarked(c.twice)) << "after two Undos";
  EXPECT_EQ(host.after("^^^^"), parseMarked(c.after)) << "after two Undos and two Redos";
}

const char* const kReplaceAll = "^Q^Aa<Enter>xy<Enter>gn<Enter>";

INSTANTIATE_TEST_SUITE_P(
    Steps, UndoScenario,
    testing::Values(
        UndoCase{"TypingInALine", "ab|c", "XY<Left>Z", "abXZ|Yc", "abX|Yc", "ab|c"},
        UndoCase{"TypingAndDeletingOnALineIsOneStep", "ab|c", "XYZ<BS><BS>Q<Del>", "abXQ|", "ab|c",
                 "ab|c"},
        UndoCase{"TypingOnTwoLines", "ab|\r\ncde", "X<Down>Y", "abX\r\ncdeY|", "abX\r\ncde|",
                 "ab|\r\ncde"},
        UndoCase{"EnterWithAutoIndent", "    ab|", "<Enter>cd", "    ab\r\n    cd|", "    ab\r\n|",
                 "    ab|"},
        UndoCase{"DeletedLines", "a\r\nb|c\r\nd", "^Y^Y", "a\r\n|", "a\r\n|d", "a\r\nb|c\r\nd"},
        UndoCase{"DeletedWords", "foo |bar baz", "^T^T", "foo |baz", "foo | baz", "foo |bar baz"},
        UndoCase{"BlockCopied", "[ab]c|d", "^K^Cx", "abcx|[ab]d", "abc|[ab]d", "[ab]c|d"},
        UndoCase{"BlockMoved", "[ab]c|d", "^K^Vx", "cx|[ab]d", "c|[ab]d", "[ab]c|d"},
        UndoCase{"BlockDeleted", "a[bc]d|e", "X^K^Y", "[]adXe|", "a[bc]dX|e", "a[bc]d|e"},
        UndoCase{"BlockRead", "ab|c", "^K^Rin<Enter>x", "abx|[read\r\nin]c", "ab|[read\r\nin]c",
                 "ab|c"},
        UndoCase{"ReplaceOverTheWholeTextIsOneStep", "|a1 a2\r\na3", std::string("Q") + kReplaceAll,
                 "Q{}xy1 xy2\r\nxy|3", "Q|{}a1 a2\r\na3", "|a1 a2\r\na3"},
        UndoCase{"RestoreLineIsAStep", "ab|c", "XY^Q^L", "abc|", "abXY|c", "ab|c"},
        UndoCase{"MarkerComesBack", "a|bc@d", "X<Del><Right>Y", "aXcY@|d", "aXc@|d", "a|bc@d"}),
    [](const testing::TestParamInfo<UndoCase>& info) { return std::string(info.param.name); });

// A pause of more than a second between two keys of a typing run starts a new step.
TEST(UndoSteps, APauseOfMoreThanASecondStartsAStep) {
  struct Case {
    uint32_t pauseMs;
    std::string afterUndo;
  };
  for (const Case& c : {Case{1000, ""}, Case{1001, "ab"}}) {
    CoreHost core;
    ASSERT_EQ(core.edit("ab"), State::Paused);
    core.backend().clock().sleep(c.pauseMs);
    ASSERT_EQ(core.type("cd^_^K^D"), State::Finished);
    EXPECT_EQ(core.text(), c.afterUndo) << c.pauseMs << " ms";
  }
}

TEST(UndoSteps, ANewChangeEndsWhatCouldBeRedone) {
  UndoHost host(parseMarked("ab|"));
  EXPECT_EQ(host.after("X^_Y^^"), parseMarked("abY|"));
  EXPECT_EQ(RedoSteps(), 0);
  EXPECT_EQ(host.after("^_^_"), parseMarked("ab|")) << "the X is gone for good";
}

// Undo brings the cursor's line back into view and shows it restored.
TEST(UndoSteps, UndoShowsTheRestoredLineWhereTheCursorIs) {
  CoreHost core(editor::numberedLines(100));
  ASSERT_EQ(core.edit("<Down>^Y^Q^C"), State::Paused);
  ASSERT_NE(core.trimmed(1), "L1");
  ASSERT_EQ(core.type("^_"), State::Paused);
  EXPECT_EQ(core.trimmed(1), "L2");
  EXPECT_EQ(core.trimmed(2), "L3");
  EXPECT_EQ(editor::shownPosition(core.row(0)), (editor::ShownPosition{2, 1}));
}

// Undo back to the text as last saved makes it unchanged, so ^K^Q leaves at once.
TEST(UndoSavedState, LeavingAsksOnlyAwayFromTheSavedText) {
  struct Case {
    std::string keys;
    bool asks;
    std::string file;  // after ^K^Q, answering N when asked
  };
  for (const Case& c : {
           Case{"x^_", false, "abc\r\n"},
           Case{"x^_^^", true, "abc\r\n"},
           Case{"x^K^Sy^_", false, "xabc\r\n\x1A"},
           Case{"x^K^S^_", true, "xabc\r\n\x1A"},
           Case{"x^K^S^_^^", false, "xabc\r\n\x1A"},
       }) {
    editor::EditorSession s;
    s.dir().write("t.txt", "abc\r\n");
    State state = s.start("t.txt", c.keys + "^K^Q");
    EXPECT_EQ(state, c.asks ? State::Paused : State::Finished) << c.keys;
    if (state == State::Paused) {
      EXPECT_EQ(s.trimmed(24), "File modified. Save it? (Y/N)") << c.keys;
      ASSERT_EQ(s.type("n"), State::Finished);
    }
    EXPECT_EQ(s.dir().read("t.txt"), c.file) << c.keys;
  }
}

// At most 1,000 steps are kept; the oldest go first.
TEST(UndoBounds, TheOldestOfMoreThanAThousandStepsGo) {
  CoreHost core(editor::numberedLines(1010));
  ASSERT_EQ(core.edit(repeated("^Y", 1005)), State::Paused);
  ASSERT_EQ(core.type("^K^H"), State::Paused);  // seals the last deletion
  EXPECT_EQ(UndoSteps(), kHistorySteps);
  EXPECT_EQ(DroppedSteps(), 5);
  ASSERT_EQ(core.type(repeated("^_", 1001) + "^K^D"), State::Finished);
  std::string expected = editor::numberedLines(1010);
  EXPECT_EQ(core.text(), expected.substr(expected.find("L6")));
}

// Large steps fill the bytes the history keeps; the oldest go, and what is left undoes and
// redoes whole. A replacement at both ends of the text keeps all of it as its middle.
TEST(UndoBounds, LargeStepsStayWithinTheBytesKept) {
  std::string lines;
  while (lines.size() < 40000)
    lines += std::string(78, 'y') + "\r\n";
  const std::string a = "a" + lines + "a", b = "b" + lines + "b";
  CoreHost core(a);
  const std::string toB = "^Q^Aa<Enter>b<Enter>gn<Enter>", toA = "^Q^Ab<Enter>a<Enter>gn<Enter>";
  ASSERT_EQ(core.edit(repeated(toB + toA, 4) + "^K^H"), State::Paused);
  EXPECT_LE(HistoryBytes(), kHistoryBytes);
  EXPECT_GT(DroppedSteps(), 0);
  int kept = UndoSteps();
  ASSERT_EQ(core.type(repeated("^_", kept + 1) + "^K^S"), State::Finished);
  EXPECT_TRUE(core.text() == (kept % 2 ? b : a)) << kept << " steps kept";
  core.control.ModeFlags |= kResumeEdit;
  ASSERT_EQ(core.edit(repeated("^^", kept + 1) + "^K^S"), State::Finished);
  EXPECT_TRUE(core.text() == a);
}

// A line typed past the text's room cannot be stored; ^Q^L takes it back, and undoing
// that would need the room again.
TEST(UndoOutOfSpace, UndoWithoutRoomChangesNothing) {
  constexpr uint16_t kArea = 0x4000;
  std::string text = "ab\r\n" + std::string(kArea - 1 - kTextOffset - 1 - 3 - 4, 'y');
  CoreHost core(text, 3, kArea);
  ASSERT_EQ(core.edit("<End>cdefg^Q^L^_"), State::Paused);
  EXPECT_EQ(core.row(0).substr(0, 32), "ERROR: Out of space. Press <ESC>");
  ASSERT_EQ(core.type("<Esc>"), State::Paused);
  EXPECT_EQ(core.trimmed(1), "ab");
  EXPECT_EQ(UndoSteps(), 2);
  ASSERT_EQ(core.type("^K^D"), State::Finished);
  EXPECT_EQ(core.text(), text);
}

}  // namespace
}  // namespace core
