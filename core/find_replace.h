// Find and replace: the prompts and options, the matcher with its comparison rules, the
// replace query, and where the cursor ends.
#pragma once
#include "core/command_table.h"  // the family's command routines

namespace core {

// With shortcuts off, a replacement without a question draws every row it walks and
// loads each occurrence's line afresh: the plain run that the text, positions and screen
// of the usual one are checked against.
void AllowReplaceShortcuts(bool allowed);

}  // namespace core
