// The host's error list: Alt-E and Alt-X walking it with its messages, the start at an
// error, and the list's offsets following insertions and deletions in the text.
#include "core/error_navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/cursor_commands.h"
#include "core/text_buffer.h"
#include "tests/core_host.h"
#include "tests/editor_session.h"

namespace core {
namespace {

using State = CoreHost::State;

// (ErrorOffset, ErrorNumber); an entry with a Valid byte other than 1 is written as is.
struct Entry {
  // Drives the core with a list of errors laid out in memory as a host would supply it. giveList
  // writes the entries and hooks up the list and the message callback, which has to happen before
  // edit starts the core. The first tests walk the list with keys and check cursor and message;
  // the later ones change the text and read the list back through listedOffset, since the core
  // updates the offsets in the host's own memory. The last test runs the whole editor without any
  // errors to report.
  uint16_t offset, number;
  uint8_t valid = 1;
};

const char* errorText(void*, uint16_t number) {
  // Static because the caller gets a bare pointer that has to outlive this call. The next call
  // overwrites the text.
  static std::string text;
  text = "text of " + std::to_string(number);
  return text.c_str();
}

// Hands the host a list of these entries, ended by an entry of zeros.
void giveList(CoreHost& host, const std::vector<Entry>& entries) {
  std::vector<uint8_t>& list = host.errorList();
  list.clear();
  // An entry takes six bytes: the valid byte, the offset and the number with their low bytes
  // first, and a filler. Offset 65000, for example, is stored as E8 FD. The six zeros added after
  // the loop have a valid byte of 0, which ends the list.
  for (const Entry& e : entries)
    list.insert(list.end(), {e.valid, uint8_t(e.offset), uint8_t(e.offset >> 8), uint8_t(e.number),
                             uint8_t(e.number >> 8), 0xEE});
  list.resize(list.size() + 6, 0);
  // Taken only after the last resize, because a growing vector may move its bytes and leave an
  // earlier pointer dangling.
  host.control.ErrorList = FarPtr::to(list.data());
  host.control.ErrorTextProc = errorText;
}

uint16_t listedOffset(CoreHost& host, int i) {
  const std::vector<uint8_t>& list = host.errorList();
  // Entry i starts at byte 6 * i, with its valid byte first, so the offset's low and high bytes
  // are at 1 and 2.
  return uint16_t(list[6 * i + 1] | list[6 * i + 2] << 8);
}

uint16_t cursorOffset() {
  return uint16_t(CursorPosition() - wa().textStart());
}

const std::string kForty(40, 'x');  // offsets are columns on this one line
const std::vector<Entry> kTenTwentyThirty = {{10, 1}, {20, 2}, {30, 3}};

struct WalkCase {
  const char* name;
  std::vector<Entry> entries;
  uint16_t cursor;
  const char* keys;
  uint16_t expectedCursor;
  const char* message;
};
// GoogleTest finds this function through the namespace of WalkCase and prints a failing case by
// its name instead of its raw bytes.
void PrintTo(const WalkCase& c, std::ostream* out) {
  *out << c.name;
}

class ErrorWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(ErrorWalk, GoesToTheEntryAndShowsItsMessage) {
  const WalkCase& c = GetParam();
  CoreHost host(kForty);
  giveList(host, c.entries);
  host.control.CursorOffset = c.cursor;
  ASSERT_EQ(host.edit(c.keys), State::Paused);
  EXPECT_EQ(host.trimmed(0), c.message);
  EXPECT_EQ(cursorOffset(), c.expectedCursor);
}

constexpr const char* kNone = "*** No Errors Found. Press <ESC>";

// Next means strictly behind the cursor, so 20 leads to 30, except that at offset 0 an entry at 0
// counts as well. Previous means strictly in front, so from 0 there is none. An entry whose valid
// byte is 0 ends the list: going back from 35, the walk finds 10 and not the 30 behind that entry.
// An offset beyond the text is brought back to 40, the final CR after the forty letters.
INSTANTIATE_TEST_SUITE_P(
    Errors, ErrorWalk,
    testing::Values(
        WalkCase{"PreviousFromTwenty", kTenTwentyThirty, 20, "<Alt-E>", 10, "Error 1: text of 1"},
        WalkCase{"NextFromTwenty", kTenTwentyThirty, 20, "<Alt-X>", 30, "Error 3: text of 3"},
        WalkCase{"NextFromBeyondTheLast", kTenTwentyThirty, 35, "<Alt-X>", 35, kNone},
        WalkCase{"PreviousFromBeyondTheLast", kTenTwentyThirty, 35, "<Alt-E>", 30,
                 "Error 3: text of 3"},
        WalkCase{"NextFromBetween", kTenTwentyThirty, 15, "<Alt-X>", 20, "Error 2: text of 2"},
        WalkCase{"NextTwice", kTenTwentyThirty, 15, "<Alt-X><Alt-X>", 30, "Error 3: text of 3"},
        WalkCase{"NextAtOffsetZeroToAnEntryThere",
                 {{0, 4}, {20, 2}},
                 0,
                 "<Alt-X>",
                 0,
                 "Error 4: text of 4"},
        WalkCase{"NextAtOffsetZeroPassesOnToTheFirst",
                 {{5, 4}, {20, 2}},
                 0,
                 "<Alt-X>",
                 5,
                 "Error 4: text of 4"},
        WalkCase{"PreviousAtOffsetZero", {{0, 4}, {20, 2}}, 0, "<Alt-E>", 0, kNone},
        // From offset 0 an entry at 0 is always the next one.
        WalkCase{"NextAtOffsetZeroStaysOnAnEntryThere",
                 {{0, 4}, {20, 2}},
                 0,
                 "<Alt-X><Alt-X>",
                 0,
                 "Error 4: text of 4"},
        WalkCase{"ZeroInTheMiddleHidesTheRestGoingOn",
                 {{10, 1}, {20, 2, 0}, {30, 3}},
                 15,
                 "<Alt-X>",
                 15,
                 kNone},
        WalkCase{"ZeroInTheMiddleHidesTheRestGoingBack",
                 {{10, 1}, {20, 2, 0}, {30, 3}},
                 35,
                 "<Alt-E>",
                 10,
                 "Error 1: text of 1"},
        WalkCase{"ErrorNumberZero", {{10, 0}}, 0, "<Alt-X>", 10, "Error 0: text of 0"},
        WalkCase{"LargeErrorNumber", {{10, 65535}}, 0, "<Alt-X>", 10, "Error 65535: text of 65535"},
        WalkCase{"OffsetPastTheTextGoesToTheFinalCr",
                 {{65000, 9}},
                 3,
                 "<Alt-X>",
                 40,
                 "Error 9: text of 9"},
        WalkCase{"EmptyList", {}, 3, "<Alt-X>", 3, kNone}),
    [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

TEST(ErrorList, WithoutAListThereAreNoErrors) {
  CoreHost host(kForty);
  // An offset of 0xFFFF in the pointer stands for no list at all, unlike a list that is empty.
  host.control.ErrorList.offset = 0xFFFF;
  ASSERT_EQ(host.edit("<Alt-E>"), State::Paused);
  EXPECT_EQ(host.trimmed(0), kNone);
}

TEST(ErrorList, NoErrorsWaitsForEscapeOnly) {
  CoreHost host(kForty);
  host.control.CursorOffset = 3;
  ASSERT_EQ(host.edit("<Alt-X>ab<Enter>"), State::Paused);
  EXPECT_EQ(host.trimmed(0), kNone);
  ASSERT_EQ(host.type("<Esc>z^K^D"), State::Finished);
  // The a, b and Enter were dropped while the message waited for Esc. Only z went in, at offset 3,
  // with 37 of the forty letters behind it.
  EXPECT_EQ(host.text(), "xxxz" + std::string(37, 'x'));
}

TEST(ErrorList, TheMessageIsInColourFourAndStaysUntilTheNextKey) {
  CoreHost host(kForty);
  giveList(host, kTenTwentyThirty);
  // Colour four is index 3, as the palette counts from 0. The value is set here so that the check
  // below does not depend on the default colours.
  wa().ActivePalette[3] = 0x4F;
  ASSERT_EQ(host.edit("<Alt-X>"), State::Paused);
  std::string message = "Error 1: text of 1";
  EXPECT_EQ(host.trimmed(0), message);
  for (int c = 0; c < int(message.size()); ++c)
    EXPECT_EQ(host.attribute(0, c), 0x4F) << c;
  // The next key is handled as usual, and the status line comes back.
  ASSERT_EQ(host.type("<Right>"), State::Paused);
  // Alt-X had gone from 0 to the entry at 10, and Right then moves on by one, so the key that
  // removes the message also does its work.
  EXPECT_EQ(cursorOffset(), 11);
  EXPECT_EQ(host.row(0).substr(6, 5), "Line ");
}

TEST(ErrorList, StartAtErrorGoesToTheFirstErrorAfterTheCursor) {
  CoreHost host(kForty);
  giveList(host, kTenTwentyThirty);
  host.control.ModeFlags |= kStartAtError;
  host.control.CursorOffset = 12;
  ASSERT_EQ(host.edit(), State::Paused);
  EXPECT_EQ(host.trimmed(0), "Error 2: text of 2");
  EXPECT_EQ(cursorOffset(), 20);
}

TEST(ErrorList, StartAtErrorWithoutASuitableEntryReportsBeforeTheFirstCommand) {
  CoreHost host(kForty);
  giveList(host, kTenTwentyThirty);
  host.control.ModeFlags |= kStartAtError;
  // The last entry is at 30 as well, and an entry at the cursor is not behind it, so the search
  // finds none and the cursor stays.
  host.control.CursorOffset = 30;
  ASSERT_EQ(host.edit("q"), State::Paused);
  EXPECT_EQ(host.trimmed(0), kNone);
  ASSERT_EQ(host.type("<Esc>"), State::Paused);
  EXPECT_EQ(cursorOffset(), 30);
  EXPECT_EQ(CoreHost::coreText(), kForty + "\r") << "the q was swallowed by the wait for Esc";
}

TEST(ErrorList, StartAtErrorIsNotRunWhenEditingResumes) {
  CoreHost host(kForty);
  giveList(host, kTenTwentyThirty);
  ASSERT_EQ(host.edit("^K^Q"), State::Finished);
  // Without kResumeEdit the start would go to the entry at 10 and show its message. The cursor at
  // 0 and the ordinary status line show that it did not.
  host.control.ModeFlags |= kStartAtError | kResumeEdit;
  ASSERT_EQ(host.edit(), State::Paused);
  EXPECT_EQ(cursorOffset(), 0);
  EXPECT_EQ(host.row(0).substr(6, 5), "Line ");
}

TEST(ErrorList, AnInsertionOnAnEarlierLineMovesTheErrorOnceThatLineIsStored) {
  CoreHost host("line one\r\nline two\r\nline three");
  // The lines start at 0, 10 and 20, and "two" is at 15. The entries are not in order of offset,
  // and they still all move by the one typed byte, to 16, 11 and 4.
  giveList(host, {{15, 1}, {10, 2}, {3, 3}});
  ASSERT_EQ(host.edit("X"), State::Paused);
  EXPECT_EQ(listedOffset(host, 0), 15) << "the typed character is still in the LineBuffer";
  ASSERT_EQ(host.type("<Down>"), State::Paused);
  EXPECT_EQ(listedOffset(host, 0), 16);
  EXPECT_EQ(listedOffset(host, 1), 11);
  EXPECT_EQ(listedOffset(host, 2), 4) << "inside the stored line, it moves by the line's change";
  // The walk follows the list as it now is.
  ASSERT_EQ(host.type("<Home><Alt-X><Alt-X>"), State::Paused);
  EXPECT_EQ(cursorOffset(), 16);
  EXPECT_EQ(CoreHost::coreText().substr(16, 4), "two\r");
}

TEST(ErrorList, AnInsertionAtAnErrorLeavesItOnTheFirstInsertedByte) {
  CoreHost host("abc\r\ndef");
  giveList(host, {{5, 1}});
  // Up leaves the line and so stores it, which is when the list is brought up to date.
  ASSERT_EQ(host.edit("<Down>XY<Up>"), State::Paused);
  EXPECT_EQ(listedOffset(host, 0), 5);
  EXPECT_EQ(CoreHost::coreText().substr(5), "XYdef\r");
}

TEST(ErrorList, DeletingALineMovesTheErrorsInItInFrontOfThePointOfDeletion) {
  // ^Y stores the line emptied (3 bytes go at 5), then removes its CR LF.
  CoreHost host("aaa\r\nbbb\r\nccc");
  giveList(host, {{1, 1}, {5, 2}, {6, 3}, {12, 4}});
  ASSERT_EQ(host.edit("<Down>^Y"), State::Paused);
  ASSERT_EQ(CoreHost::coreText(), "aaa\r\nccc\r");
  EXPECT_EQ(listedOffset(host, 0), 1);
  EXPECT_EQ(listedOffset(host, 1), 5) << "an error at the point of deletion stays";
  // The first step takes 3 bytes out at 5, so 6 becomes 3 and 12 becomes 9. The second takes out 2
  // more at 5: the 3 now lies in front of that point and stays, while the 9 becomes 7.
  EXPECT_EQ(listedOffset(host, 2), 3);
  EXPECT_EQ(listedOffset(host, 3), 7);
}

TEST(ErrorList, AnErrorThatWouldComeBeforeTheTextStartIsPutThere) {
  CoreHost host("aaa\r\nbbb");
  giveList(host, {{2, 1}, {6, 2}});
  ASSERT_EQ(host.edit("^Y"), State::Paused);
  ASSERT_EQ(CoreHost::coreText(), "bbb\r");
  // Removing 3 bytes at the start would take 2 to -1, which a 16-bit offset would hold as 65535,
  // far behind the text; it is held at 0 instead. The other entry goes from 6 to 3 and then, with
  // the CR LF, to 1.
  EXPECT_EQ(listedOffset(host, 0), 0);
  EXPECT_EQ(listedOffset(host, 1), 1);
}

TEST(ErrorList, OnlyEntriesBeforeTheEndOfTheListFollowTheText) {
  CoreHost host("abcdefghij");
  giveList(host, {{4, 1}, {6, 2, 0}, {8, 3}});
  // Opens 3 bytes at offset 2, so the entry at 4 moves to 7. The second entry's valid byte is 0
  // and ends the list, so it and the one after it keep their 6 and 8.
  host.command([] { ResizeText(wa().textStart() + 2, 3); });
  EXPECT_EQ(listedOffset(host, 0), 7);
  EXPECT_EQ(listedOffset(host, 1), 6);
  EXPECT_EQ(listedOffset(host, 2), 8);
}

}  // namespace
}  // namespace core

namespace editor {
namespace {

// KSEDIT hands the core an empty list: both commands report that there are none.
TEST(KseditErrors, BothCommandsReportNoErrors) {
  for (const char* key : {"<Alt-E>", "<Alt-X>"}) {
    EditorSession s;
    s.dir().write("t.txt", "some text");
    // Right takes the cursor off offset 0, so that there is text on both sides in which an error
    // could have been found.
    ASSERT_EQ(s.start("t.txt", std::string("<Right>") + key), EditorSession::State::Paused);
    EXPECT_EQ(s.trimmed(0), "*** No Errors Found. Press <ESC>") << key;
  }
}

}  // namespace
}  // namespace editor
