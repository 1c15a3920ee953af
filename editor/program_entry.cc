/*
 * Prepares the screen and palette, then makes at most one EditFile call. That call returns
 * nothing, so the result is 0 however the editing went.
 */
#include "editor/program_entry.h"

#include <string>

namespace editor {

int RunProgram(pc::TextConsole& console, FrontEnd& frontEnd, std::string_view firstArgument) {
  console.clearScreen();
  const uint8_t palette[4] = {0x1E, 0x70, 0x70, 0x70};
  frontEnd.SetColourPalette(palette);
  if (!firstArgument.empty()) {
    frontEnd.EditFile(firstArgument);
    return 0;
  }
  console.writeLine(std::string("KESTREL Editor v") + kVersion);
  console.writeLine();
  console.write("Enter file name to edit: ");
  std::string name = console.readLine(255);
  // An empty answer ends the program; the prompt is not repeated.
  if (name.empty()) {
    console.write("\r\nERROR: Illegal file name.\r\n\r\n");
    return 0;
  }
  frontEnd.EditFile(name);
  return 0;
}

}  // namespace editor
