// Keys written as text, for tests and tools: "abc^K^D", "<Up><F7>", "<C-PgDn>", "<Alt-X>".
// ^ with @, a letter (either case) or [\]^_ is that control code, ^? is 7Fh; <Name> is a
// key from the name table; every other character stands for itself (UTF-8 is taken
// back to code page 437). < and ^ themselves are <lt> and <caret>; <scan-HH> is any
// other extended key.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/key_word.h"

namespace pc {

std::vector<KeyWord> parseKeys(std::string_view text);
// The notation for one key; parseKeys(keyName(k)) gives k back.
std::string keyName(KeyWord key);
std::optional<KeyWord> namedKey(std::string_view name);  // "Up", "C-PgDn", "Alt-X", "scan-48"

}  // namespace pc
