// The locale's character set as the editor reads it from the environment.
#include "editor/user_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace editor {
namespace {

// Sets one variable for the test's length.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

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
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  for (const auto& c : cases) {
    ScopedEnv all("LC_ALL", c.all), ctype("LC_CTYPE", c.ctype), lang("LANG", c.lang);
    EXPECT_EQ(LocaleUsesUtf8(), c.utf8) << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-")
                                        << " " << (c.lang ? c.lang : "-");
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before) << "the program's locale stays";
  }
}

}  // namespace
}  // namespace editor
