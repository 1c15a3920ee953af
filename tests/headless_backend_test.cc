// The headless PC: programs pause when the script runs out, time is virtual.
#include "platform/headless/headless_backend.h"

#include <gtest/gtest.h>

#include "platform/pc/screen_console.h"

namespace pc {
namespace {

// Runs small programs on a virtual PC and looks at its screen, keyboard and clock from outside.
// run() hands control to the callable and comes back with Paused once it waits for a key the
// script lacks, and proceed() supplies more keys and resumes it at that wait. Screen and keyboard
// keep their state between these calls, so a test can check them halfway. The console tests need
// no run(), since they call the console directly with any keys already waiting.
TEST(HeadlessBackend, ProgramPausesWhenKeysRunOutAndGoesOnWhenTyped) {
  HeadlessPc machine;
  ScreenConsole console(machine.pc());
  auto& backend = machine.backend();
  backend.type("ab");
  auto state = backend.run([&] {
    console.write("first:");
    std::string line = console.readLine();
    console.write("got " + line);
    return int(line.size());
  });
  ASSERT_EQ(state, HeadlessBackend::State::Paused);
  EXPECT_EQ(machine.text(0).substr(0, 8), "first:ab") << "the screen can be read mid-command";
  EXPECT_EQ(backend.proceed("c<Enter>"), HeadlessBackend::State::Finished);
  EXPECT_EQ(backend.exitCode(), 3);
  EXPECT_EQ(machine.text(1).substr(0, 7), "got abc");
}

TEST(HeadlessBackend, AProgramLeftPausedIsEndedWithTheMachine) {
  // Lives outside the inner scope because it is checked after the machine is gone.
  bool returned = false;
  {
    HeadlessPc machine;
    auto state = machine.backend().run([&] {
      machine.pc().keyboard.read();
      returned = true;
      return 0;
    });
    EXPECT_EQ(state, HeadlessBackend::State::Paused);
  }
  EXPECT_FALSE(returned);
}

TEST(HeadlessBackend, SleepCostsNoRealTime) {
  HeadlessPc machine;
  auto before = machine.pc().clock().milliseconds();
  machine.pc().sleep(1000);
  EXPECT_EQ(machine.pc().clock().milliseconds() - before, 1000u);
  auto t = machine.pc().dos.timeOfDay();
  EXPECT_EQ(t.hours, 9);
  EXPECT_EQ(t.seconds, 1);
}

TEST(HeadlessBackend, KeysAreHandedOverOneAtATimeUnlessTypedAhead) {
  HeadlessPc machine;
  auto& backend = machine.backend();
  auto& kb = machine.pc().keyboard;
  backend.type("xy");
  std::vector<bool> waitingBetween;
  backend.run([&] {
    kb.read();
    // status() looks without taking: x is read and y is still in the script, yet no key shows.
    waitingBetween.push_back(kb.status().has_value());
    kb.read();
    return 0;
  });
  EXPECT_EQ(waitingBetween, std::vector<bool>{false})
      << "a slow typist: nothing waits between keys";
  backend.typeAhead("z");
  EXPECT_TRUE(kb.status().has_value());
}

TEST(HeadlessBackend, KeysTypedDuringWorkComeOnTheFirstLookTheyAreDueAt) {
  HeadlessPc machine;
  auto& kb = machine.pc().keyboard;
  int looks = 0;
  // The condition is asked on looks 1, 2 and 3. It holds on the third, which already sees the a,
  // and looks 4 and 5 find that key waiting without asking.
  machine.backend().typeAheadOnLook([&] { return ++looks == 3; }, "ab");
  std::vector<bool> waiting;
  for (int i = 0; i < 5; ++i)
    waiting.push_back(kb.status().has_value());
  EXPECT_EQ(waiting, (std::vector<bool>{false, false, true, true, true}));
  EXPECT_EQ(looks, 3) << "a look with a key waiting is not a look for one";
  kb.read();
  kb.read();
  EXPECT_FALSE(kb.status().has_value()) << "typed once";
}

TEST(ScreenConsole, WritesWrapAndScrollInsideTheWindow) {
  HeadlessPc machine;
  ScreenConsole console(machine.pc());
  console.window(1, 1, 80, 25);
  console.textAttr(0x1E);
  console.clearScreen();
  EXPECT_EQ(machine.attribute(24, 79), 0x1E) << "clearing paints the window in the attribute";
  // gotoXY counts from 1, column first, while text() and attribute() count from 0: x and y fill
  // columns 78 and 79 of row 24, the scroll lifts them to row 23, and z starts the new row 24.
  console.gotoXY(79, 25);
  console.write("xyz");  // the last cell of the screen: the window scrolls
  EXPECT_EQ(machine.text(23).substr(78), "xy");
  EXPECT_EQ(machine.text(24).substr(0, 1), "z");
  console.gotoXY(5, 3);
  console.write("hello");
  console.gotoXY(7, 3);
  console.clearToLineEnd();
  EXPECT_EQ(machine.text(2).substr(4, 5), "he   ");
}

TEST(ScreenConsole, ReadKeyGivesExtendedKeysAsZeroThenScanCode) {
  HeadlessPc machine;
  ScreenConsole console(machine.pc());
  machine.backend().typeAhead("<F10>q");
  // F10 has no character, so one key takes two calls: 0, then its scan code.
  EXPECT_EQ(console.readKey(), 0);
  EXPECT_EQ(console.readKey(), 0x44);
  EXPECT_EQ(console.readKey(), 'q');
}

}  // namespace
}  // namespace pc
