// The benchmark's text file: prose from a fixed word list, the same bytes on every run.
#pragma once
#include <cstddef>
#include <string>

namespace bench {

// Sentences on lines of 60 to 75 characters, each ended by CR LF, whole lines up to
// maxBytes (about 60 KB unless told).
std::string proseText(std::size_t maxBytes = 60 * 1024);

}  // namespace bench
