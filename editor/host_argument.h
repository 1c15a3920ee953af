// How the host command line reaches the DOS world: the file's directory becomes drive C:.
#pragma once
#include <string>
#include <string_view>

#include "platform/pc/dos.h"

namespace editor {

// Mounts C: for the editor's first argument and returns the name the program entry gets:
// the base name when the file's host directory exists (C: is mounted there; a name DOS
// rules cannot hold gives its 8.3 alias instead), else the
// argument with / turned into \ (C: is the working directory). No argument: the
// working directory, and an empty name.
std::string MountForArgument(pc::Dos& dos, std::string_view argument);

}  // namespace editor
