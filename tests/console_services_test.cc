// The core's keyboard, console output and file-name services.
#include "core/console_services.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/file_services.h"
#include "tests/core_host.h"

namespace core {
namespace {

using State = CoreHost::State;

// Drives the core's keyboard, screen and file-name routines on a headless PC and checks what they
// return or leave on the screen and in the WorkArea. Most tests hand a lambda to
// CoreHost::command, which performs the entry steps first, so the expectations inside it see live
// state. The polling test calls RunEntry itself, with a PollLog as the context that record casts
// back and appends to. AddDefaultExtension works on a plain buffer and needs no host.
struct PollLog {
  std::vector<std::pair<uint16_t, uint16_t>> calls;
  static void record(void* context, uint16_t changed, uint16_t locks) {
    static_cast<PollLog*>(context)->calls.emplace_back(changed, locks);
  }
};

TEST(Keyboard, ExtendedKeysArriveAsTwoBytesAndCtrlBreakAsCtrlC) {
  CoreHost host;
  host.backend().typeAhead("<Up><Break>a");
  host.command([] {
    // Up gives 00h and then its scan code 48h. The second byte is held over between the calls,
    // which is why KeyboardReady must report true in the middle of a key.
    EXPECT_EQ(ReadKeyboard(), 0x00);
    EXPECT_TRUE(KeyboardReady()) << "the scan code is pending";
    EXPECT_EQ(ReadKeyboard(), 0x48);
    EXPECT_EQ(ReadKeyboard(), 0x03);
    EXPECT_EQ(ReadKeyboard(), 'a');
  });
}

TEST(Keyboard, TheKeyQueueComesFirstWithoutPolling) {
  CoreHost host;
  PollLog log;
  host.control.PollProc = PollLog::record;
  // "ab" goes straight into the host's queue buffer while "c" waits at the keyboard, so the order
  // of arrival shows which source is read first.
  std::strcpy(reinterpret_cast<char*>(host.control.KeyQueue.address()), "ab");
  host.backend().typeAhead("c");
  // host.command would pass a null context, which PollLog::record dereferences; hence the direct
  // RunEntry with &log.
  host.backend().run([&] {
    return int(RunEntry(host.control, &log, []() -> int16_t {
      EXPECT_EQ(NextKey(), 'a');
      EXPECT_EQ(NextKey(), 'b');
      return 0;
    }));
  });
  EXPECT_TRUE(log.calls.empty()) << "queued keys are taken without a poll";
  // A second entry, so that the empty log could be checked between the queued keys and the first
  // key from the keyboard.
  host.backend().run([&] {
    return int(RunEntry(host.control, &log, []() -> int16_t {
      EXPECT_EQ(NextKey(), 'c');
      return 0;
    }));
  });
  ASSERT_FALSE(log.calls.empty());
  EXPECT_EQ(log.calls[0], std::make_pair(uint16_t(1), uint16_t(0)))
      << "the first poll counts as a change";
  for (std::size_t i = 1; i < log.calls.size(); ++i)
    EXPECT_NE(log.calls[i].first, 1);
}

TEST(PutChar, WrapsAndScrollsInsideTheConsoleWindow) {
  CoreHost host;
  host.command([&] {
    WorkArea& w = wa();
    SelectColour(Colour::Text);
    // Two cells are left on the bottom row, 23: x and y fill columns 78 and 79, then z wraps,
    // scrolls xy up to row 22 and lands in column 0.
    SetCursor(uint8_t(w.ConsoleWindow.bottom), 78);
    PutText("xyz");  // the bottom-right cell: the window scrolls up one line
    EXPECT_EQ(host.row(22).substr(78, 2), "xy");
    EXPECT_EQ(host.row(23).substr(0, 1), "z");
    SetCursor(5, 0);
    PutChar(0x08);
    EXPECT_EQ(pc::machine().video.cursorColumn(), 0) << "backspace at the left column does nothing";
    PutChar(0x07);
  });
  EXPECT_EQ(host.backend().bells(), 1);
}

TEST(ScreenRows, RemovedAndOpenedAtTheCursorRowWithTheBottomRowOnlyCleared) {
  CoreHost host;
  host.command([&] {
    // The rows are written in 70h and the colour then changes to 1Eh, so a row cleared in the
    // current colour can be told from one that kept its old attribute.
    SelectColour(Colour::Status);
    for (uint8_t r = 19; r <= 23; ++r) {
      SetCursor(r, 0);
      PutText(("row " + std::to_string(r)).c_str());
    }
    SelectColour(Colour::Text);
    SetCursor(21, 5);
    RemoveScreenRow();
    EXPECT_EQ(host.trimmed(20), "row 20");
    EXPECT_EQ(host.trimmed(21), "row 22");
    EXPECT_EQ(host.trimmed(22), "row 23");
    EXPECT_EQ(host.trimmed(23), "");
    EXPECT_EQ(host.attribute(23, 0), 0x1E) << "the uncovered row in the current colour";
    auto& video = pc::machine().video;
    EXPECT_EQ(video.cursorRow(), 21) << "the cursor stays";
    EXPECT_EQ(video.cursorColumn(), 5);
    SetCursor(20, 0);
    // Rows 20 to 22 move down one, and the blank row that the removal left at 23 drops off the
    // bottom.
    OpenScreenRow();
    EXPECT_EQ(host.trimmed(19), "row 19");
    EXPECT_EQ(host.trimmed(20), "");
    EXPECT_EQ(host.trimmed(21), "row 20");
    EXPECT_EQ(host.trimmed(23), "row 23");
    SetCursor(23, 0);
    OpenScreenRow();
    EXPECT_EQ(host.trimmed(23), "") << "on the bottom row only that row is cleared";
    EXPECT_EQ(host.trimmed(22), "row 22");
    SelectColour(Colour::Status);
    // Puts something on the bottom row again, so that the removal has a character to clear.
    PutText("x");
    RemoveScreenRow();
    EXPECT_EQ(host.trimmed(23), "");
    EXPECT_EQ(host.attribute(23, 0), 0x70);
    EXPECT_EQ(host.trimmed(22), "row 22");
  });
}

TEST(FormatNumber, RightAlignsInTheWidthAndNeverCuts) {
  CoreHost host;
  struct Case {
    uint32_t value;
    uint8_t width;
    const char* text;
  };
  host.command([] {
    // The width is a minimum: 123 in 5 gets two leading blanks, while 123456 in 3 keeps all six
    // digits.
    for (auto c : {Case{0, 0, "0"}, Case{123, 5, "  123"}, Case{123456, 3, "123456"},
                   Case{9999999, 7, "9999999"}}) {
      FormatNumber(c.value, c.width);
      EXPECT_STREQ(wa().NumberBuffer, c.text);
    }
  });
}

TEST(QualifyPath, AddsDriveAndDirectoryAndStopsAtForbiddenCharacters) {
  CoreHost host;
  struct Case {
    const char* source;
    const char* result;
    bool normal;
  };
  const Case cases[] = {
      {"x.txt", "C:\\x.txt", true},           {"\\x.txt", "C:\\x.txt", true},
      {"b:x.txt", "B:\\x.txt", true},  // B: has no current directory here
      {"my notes.txt", "C:\\my", false},      {"a+b", "C:\\a", false},
      {"dir\\..\\f", "C:\\dir\\..\\f", true},
  };
  host.command([&] {
    for (const auto& c : cases) {
      char out[200];
      // On false the output is still a terminated string, holding the qualified path up to the
      // forbidden character: "a+b" leaves C:\a.
      EXPECT_EQ(QualifyPath(out, c.source), c.normal) << c.source;
      EXPECT_STREQ(out, c.result) << c.source;
    }
  });
}

TEST(AddDefaultExtension, OnlyWhenTheLastComponentHasNoDot) {
  struct Case {
    const char* name;
    const char* result;
  };
  // The dot in the directory A.B does not count, so NAME still gets its extension.
  for (auto c : {Case{"C:\\A.B\\NAME", "C:\\A.B\\NAME.TXT"}, Case{"C:\\NAME.X", "C:\\NAME.X"},
                 Case{"C:\\NAME", "C:\\NAME.TXT"}}) {
    char name[80];
    std::strcpy(name, c.name);
    AddDefaultExtension(name, ".TXT");
    EXPECT_STREQ(name, c.result);
  }
  char name[80] = "C:\\NAME";
  AddDefaultExtension(name, "");
  EXPECT_STREQ(name, "C:\\NAME");
}

TEST(VideoSetUp, PicksThePaletteAndGeometryByMode) {
  struct Case {
    uint8_t mode, active;
    uint8_t colour1;
    uint16_t segment;
    uint8_t bytesPerRow;
  };
  for (auto c :
       {Case{3, 3, 0x1E, 0xB800, 160}, Case{7, 7, 0x0F, 0xB000, 160}, Case{1, 1, 0x1E, 0xB800, 80},
        Case{0, 0, 0x0F, 0xB800, 80}, Case{6, 3, 0x1E, 0xB800, 160}}) {
    CoreHost host("", c.mode);
    host.display().SnowCheck = true;
    // The constructor has already run CoreInit with the flag off; a second call is needed for
    // SnowCheck to take effect.
    CoreInit(host.control);
    EXPECT_EQ(wa().ActiveMode, c.active) << int(c.mode);
    EXPECT_EQ(wa().ActivePalette[0], c.colour1) << int(c.mode);
    EXPECT_EQ(wa().VideoSegment, c.segment) << int(c.mode);
    // Two bytes per cell, character and attribute: 80 columns take 160 bytes and 40 columns take
    // 80.
    EXPECT_EQ(wa().BytesPerRow, c.bytesPerRow) << int(c.mode);
    // Mode 7 keeps the wait off even though SnowCheck is set.
    EXPECT_EQ(wa().RetraceWait.byte, c.mode == 7 ? 0 : 0xFF) << int(c.mode);
    // Asks the machine itself: for mode 6 the hardware must really have been switched to 3, not
    // just the WorkArea's record of it.
    EXPECT_EQ(host.machine().pc().video.mode(), c.active);
  }
}

}  // namespace
}  // namespace core
