// The locale's character set as the editor reads it from the environment.
#include "editor/user_locale.h"

#include <gtest/gtest.h>

#include "tests/scoped_env.h"

#include <clocale>
#include <cstdlib>
#include <string>

namespace editor {
namespace {

// The cases fix the order of precedence: LC_ALL beats LC_CTYPE, which beats LANG. With LC_ALL
// "POSIX" and LANG "C.UTF-8" the answer is false, while LC_CTYPE "C.UTF-8" over LANG "C" gives
// true.
TEST(UserLocale, UsesUtf8WhenTheEnvironmentNamesIt) {
  struct Case {
    const char* all;
    const char* ctype;
    const char* lang;
    bool utf8;
  } cases[] = {
      {"C.UTF-8", nullptr, nullptr, true},           {"C", nullptr, nullptr, false},
      {"POSIX", nullptr, "C.UTF-8", false},          {nullptr, "C.UTF-8", "C", true},
      {nullptr, nullptr, "C.UTF-8", true},           {nullptr, nullptr, nullptr, false},
      {"xx_NOWHERE.UTF-8", nullptr, nullptr, false},  // a locale the system lacks
  };
  // Copied into a string because a later setlocale call may overwrite the buffer behind the
  // returned pointer.
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  for (const auto& c : cases) {
    pc::ScopedEnv all("LC_ALL", c.all), ctype("LC_CTYPE", c.ctype), lang("LANG", c.lang);
    // Unset variables print as "-", since a null char pointer must not be streamed.
    EXPECT_EQ(LocaleUsesUtf8(), c.utf8) << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-")
                                        << " " << (c.lang ? c.lang : "-");
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before) << "the program's locale stays";
  }
}

}  // namespace
}  // namespace editor
