// Find and replace: the prompts and options, the matcher with its comparison rules, the
// replace query, and where the cursor ends.
#pragma once
#include "core/command_table.h"  // the family's command routines
