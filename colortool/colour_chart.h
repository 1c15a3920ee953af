// The colour chart: every text attribute value shown as its own number in its own colours.
#pragma once
#include "platform/pc/text_console.h"

// Draws the chart and leaves the cursor below it in light grey; the exit code is 0.
int RunColourChart(pc::TextConsole& console);
