// KSEDIT on a terminal.
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "editor/front_end.h"
#include "editor/host_argument.h"
#include "editor/program_entry.h"
#include "platform/pc.h"
#include "platform/screen_console.h"
#include "platform/terminal_backend.h"

int main(int argc, char** argv) {
  std::string_view argument = argc > 1 ? argv[1] : "";
  auto backend = pc::makeTerminalBackend();
  try {
    pc::Pc machine(*backend);
    std::string name = editor::MountForArgument(machine.dos, argument);
    pc::ScreenConsole console(machine);
    editor::FrontEnd frontEnd(machine, console);
    return editor::RunProgram(console, frontEnd, name);
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "ksedit: %s\n", error.what());
    return 1;
  }
}
