// Undo and Redo in the running core: what a step is, what Undo puts back (text, cursor,
// block, markers, the text-changed bit), Redo until a new change, and the bounds.
#include "core/undo_history.h"

#include <gtest/gtest.h>

#include "core/work_area.h"
#include "tests/block_notation.h"
#include "tests/core_host.h"
#include "tests/editing_support.h"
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

}  // namespace
}  // namespace core
