// The character set of the user's locale, which decides whether Unix texts are UTF-8.
#pragma once

namespace editor {

// True when LC_CTYPE from the environment (LC_ALL, LC_CTYPE, LANG) names UTF-8. The
// program's own locale is left as it was.
bool LocaleUsesUtf8();

}  // namespace editor
