// KSCOLOR: the colour chart on standard output. Arguments other than --help and
// --version are ignored.
#include <iostream>

#include "colortool/colour_chart.h"
#include "platform/pc/command_line.h"
#include "platform/stream/stream_console.h"

namespace {

constexpr pc::ProgramIdentity kProgram{
    "kscolor", "1.0",
    "Usage: kscolor\n"
    "       kscolor --help | --version\n"
    "Show the 256 text attribute values, each as its own number in its own\n"
    "colours, to pick colour values by eye. Other arguments are ignored;\n"
    "NO_COLOR or a pipe gives the numbers without colours. Exit status 1\n"
    "when standard output cannot be written.\n"
    "More: man kscolor\n"};

}  // namespace

int main(int argc, char** argv) {
  // A value here means the command line has been answered in full, so the program ends with that
  // code before a console is made.
  if (auto code = pc::answerRequest(pc::readCommandLine(argc, argv), kProgram, stdout))
    return *code;
  pc::StreamConsole console;
  const int code = RunColourChart(console);
  // The output is finished before the exit code is chosen: a failure there gives 1 even though the
  // chart itself returned 0.
  return pc::finishOutput(console, "kscolor") ? code : 1;
}
