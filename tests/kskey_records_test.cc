// The records KSKEY reads back: callsigns found in the key file by their first six
// characters, and the operator's 7-byte record.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "keytool/key_file.h"
#include "keytool/operator_file.h"

namespace keytool {
namespace {

TEST(KeyTextHas, AnyLineMatchesByItsFirstSixCharactersUpperCased) {
  const std::string matrixLine = "KE7ABCq8ZbN9" + std::string(88, 'x');
  const std::string keyText =
      "AB\r\n" + std::string(100, 'a') + "\r\nW1AWXYZ\r\n" + matrixLine + "\r\nop\r\n\x1A";
  struct Case {
    const char* callsign;
    bool found;
  };
  for (const Case& c : {Case{"AB", true}, Case{"A", false}, Case{"ABC", false},
                        Case{"W1AWXY", true},    // a longer callsign is found by its first six
                        Case{"W1AWXYZ", false},  // and can never be found itself
                        Case{"KE7ABC", true},    // a matrix line counts like any other
                        Case{"AAAAAA", true},    // the matrix line of a's, upper-cased
                        Case{"OP", true},        // a line typed in lower case
                        Case{"X", false}}) {
    EXPECT_EQ(KeyTextHas(keyText, c.callsign), c.found) << c.callsign;
  }
}

TEST(KeyTextHas, LinesEndAtCarriageReturnOrLineFeedAlike) {
  for (const char* text : {"AB\r\nCD\r\n", "AB\nCD\n", "AB\rCD", "CD"})
    EXPECT_TRUE(KeyTextHas(text, "CD")) << text;
  EXPECT_FALSE(KeyTextHas("", "CD"));
}

TEST(OperatorRecord, HoldsTheFirstSixCharactersBehindTheirCount) {
  EXPECT_EQ(OperatorRecord("AB"), std::string("\x02"
                                              "AB\0\0\0\0",
                                              7));
  EXPECT_EQ(OperatorRecord("SEVENOP"), std::string("\x06"
                                                   "SEVENO",
                                                   7));
  EXPECT_EQ(RecordCallsign(OperatorRecord("SEVENOP")), "SEVENO");
}

TEST(OperatorRecord, OnlyAWholeRecordWithACountUpToSixGivesACallsign) {
  struct Case {
    std::string record;
    std::optional<std::string> callsign;
  };
  for (const Case& c : {Case{std::string("\x02"
                                         "abXYZW",
                                         7),
                             "AB"},  // bytes behind the count ignored
                        Case{std::string("\x06"
                                         "KE7ABC"
                                         "more records",
                                         19),
                             "KE7ABC"},
                        Case{std::string("\x00"
                                         "XXXXXX",
                                         7),
                             ""},
                        Case{"", std::nullopt},
                        Case{std::string("\x02"
                                         "AB",
                                         3),
                             std::nullopt},
                        Case{std::string("\x07"
                                         "ABCDEF",
                                         7),
                             std::nullopt}}) {
    EXPECT_EQ(RecordCallsign(c.record), c.callsign) << "record of " << c.record.size() << " bytes";
  }
}

}  // namespace
}  // namespace keytool
