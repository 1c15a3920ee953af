// The start of KSEDIT: clears the screen, sets the colour palette, takes the file name
// from the command line or a prompt, and hands it to the front end once.
#pragma once
#include <string_view>

#include "editor/front_end.h"
#include "platform/pc/text_console.h"

namespace editor {

constexpr char kVersion[] = "9.9f";

// Always 0.
int RunProgram(pc::TextConsole& console, FrontEnd& frontEnd, std::string_view firstArgument);

}  // namespace editor
