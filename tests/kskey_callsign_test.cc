// KSKEY's refusal of user callsigns that cannot be one: a mistyped option or a control
// character never becomes a key-file entry, from the command line or typed in.
#include "keytool/callsign_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "keytool/kskey.h"
#include "platform/pc/clock.h"
#include "platform/pc/dos.h"
#include "platform/pc/random.h"
#include "platform/stream/stream_console.h"
#include "tests/temp_dir.h"

namespace keytool {
namespace {

TEST(CanBeCallsign, ALeadingDashOrAControlCharacterIsNoCallsign) {
  struct Case {
    std::string text;
    bool callsign;
  };
  for (const Case& c :
       {Case{"W1AW", true}, Case{"DL-1", true}, Case{"A B", true}, Case{"\x80\xFF", true},
        Case{"-X", false}, Case{"--HELP", false}, Case{"-", false}, Case{"A\rB", false},
        Case{"AB\n", false}, Case{std::string("A\0B", 3), false}, Case{"\tAB", false},
        Case{"A\x1F", false}, Case{"A\x7F", false}}) {
    EXPECT_EQ(CanBeCallsign(c.text), c.callsign) << "\"" << c.text << "\"";
  }
}

// One run in process on a directory of its own, answers from a string.
class KskeyCallsignTest : public ::testing::Test {
 protected:
  pc::TempDir dir;

  struct Outcome {
    int code;
    std::string output;
  };
  Outcome run(std::string_view argument, const std::string& input = "") {
    pc::VirtualClock clock;
    pc::Dos dos(clock);
    dos.mountC(dir.path());
    std::ostringstream out;
    std::istringstream in(input);
    pc::SystemRandom random;
    int code;
    {
      pc::StreamConsole console(out, in, pc::StreamStyle{});
      code = RunKskey(dos, console, argument, random);
    }
    return {code, out.str()};
  }
};

TEST_F(KskeyCallsignTest, RefusedWithWarning35BeforeTheKeyFileIsRead) {
  const std::string operatorFile("\x02OP\0\0\0\0", 7);
  const std::string banner = "\nKESTREL Password  Version 2.0\n";
  struct Case {
    std::string argument, input, shown;
  };
  // The warning shows a tab as its code page glyph, a line feed as a line end.
  for (const Case& c :
       {Case{"-x", "", "-X"}, Case{"--help", "", "--HELP"}, Case{"ab\ncd", "", "AB\nCD"},
        Case{"a\tb", "",
             "A\u25CB"
             "B"},
        Case{"", "-w1aw\n", "-W1AW"}}) {
    SCOPED_TRACE(c.shown);
    dir.write("KSKEY.CTL", operatorFile);
    Outcome outcome = run(c.argument, c.input);
    EXPECT_EQ(outcome.code, kNotACallsign);
    EXPECT_EQ(outcome.code, 35);
    EXPECT_EQ(outcome.output, banner + (c.input.empty() ? "" : "Enter user callsign: ") +
                                  "\nKSKEY: (W35)  Warning!  " + c.shown + " Not a callsign.\n\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "KESTREL.KEY"));
    EXPECT_FALSE(std::filesystem::exists(dir / "OP.MAT"));
  }
  EXPECT_EQ(run("", "\n").code, kUserMissing) << "an empty callsign is still W10";
}

TEST_F(KskeyCallsignTest, ADashInsideACallsignIsIssued) {
  dir.write("KSKEY.CTL", std::string("\x02OP\0\0\0\0", 7));
  EXPECT_EQ(run("dl-1").code, 0);
  EXPECT_EQ(dir.read("KESTREL.KEY").substr(0, 6), "DL-1\r\n");
}

}  // namespace
}  // namespace keytool
