// Find and replace: the prompts and options, the matcher with its comparison rules, the
// replace query, and where the cursor ends.
#pragma once

namespace core {

void Find();         // asks for a search string and options, and moves to an occurrence
void FindReplace();  // asks also for a replacement, and replaces occurrences
void FindNext();     // repeats the last of the two with the same strings and options

}  // namespace core
