// The block and the outside: the block written to a file, a file read in as the new
// block, and the block (or the whole text) sent to the printer.
#pragma once
#include "core/command_table.h"  // the family's command routines
