// Error-position navigation: PreviousError and NextError walk the host's list (see
// error_list.h) and show each position's message.
#pragma once
#include "core/command_table.h"  // the family's command routines
