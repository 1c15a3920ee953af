// The log of compiler messages that -e names: a file, or standard input.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace editor {

// The whole log; nothing, with the reason in `error`, when it cannot be read. "-" reads
// standard input, which must not be the terminal, and then takes the terminal
// (/dev/tty) as standard input again, since the editor reads its keys from there.
std::optional<std::string> ReadLog(std::string_view name, std::string& error);

}  // namespace editor
