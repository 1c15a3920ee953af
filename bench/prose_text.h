// The benchmark's text file: prose from a fixed word list, the same bytes on every run.
#pragma once
#include <string>

namespace bench {

// About 60 KB of sentences on lines of 60 to 75 characters, each ended by CR LF.
std::string proseText();

}  // namespace bench
