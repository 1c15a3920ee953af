// KSCOLOR: the colour chart on standard output. Arguments are ignored.
#include "colortool/color_chart.h"
#include "platform/stream_console.h"

int main() {
  pc::StreamConsole console;
  return runColorChart(console);
}
