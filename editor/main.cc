// KSEDIT on a terminal.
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
  pc::Pc machine(*backend);
  std::string name = editor::MountForArgument(machine.dos, argument);
  pc::ScreenConsole console(machine);
  editor::FrontEnd frontEnd(machine, console);
  return editor::RunProgram(console, frontEnd, name);
}
