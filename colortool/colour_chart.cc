// The colour chart: a title, then sixteen rows of sixteen attribute values.
#include "colortool/colour_chart.h"

#include <string>

int RunColourChart(pc::TextConsole& console) {
  console.textAttr(0x0F);
  console.clearScreen();
  console.gotoXY(20, 1);
  console.writeLine("*** KESTREL Set color ***");
  console.writeLine();
  int value = 0;
  for (int row = 0; row < 16; ++row) {
    for (int column = 0; column < 16; ++column, ++value) {
      std::string number = std::to_string(value);
      number.insert(0, 4 - number.size(), ' ');
      console.textAttr(uint8_t(value));
      console.write(number);
    }
    console.writeLine();  // still in the row's last attribute
  }
  console.textAttr(0x07);
  console.writeLine();
  return 0;
}
