// The help on F1: every command with its keys as the live tables bind them, the host's
// exit keys and the find options, on the text rows, paged with PgDn and PgUp.
#pragma once
#include "core/command_table.h"  // Help, the routine of its slot
