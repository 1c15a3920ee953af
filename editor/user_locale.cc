/*
 * Switches briefly to the environment's character locale to ask for its character set.
 */
#include "editor/user_locale.h"

#include <langinfo.h>

#include <clocale>
#include <string>
#include <string_view>

namespace editor {

bool LocaleUsesUtf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  // Copied because a later setlocale call may overwrite the returned string.
  std::string previous = current ? current : "C";
  bool utf8 = std::setlocale(LC_CTYPE, "") && std::string_view(nl_langinfo(CODESET)) == "UTF-8";
  std::setlocale(LC_CTYPE, previous.c_str());
  return utf8;
}

}  // namespace editor
