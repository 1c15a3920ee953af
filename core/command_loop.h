// The command loop that CoreEdit runs: it keeps the screen up to date, recognises key
// sequences against the exit keys and the two key tables, and runs the slots' routines.
// AbandonCommand and LeaveCore unwind to it from any depth.
#pragma once
#include <cstdint>

#include "core/command_table.h"  // Done

namespace core {

// What AbandonCommand and LeaveCore throw to the loop.
struct AbandonSignal {};
struct LeaveSignal {
  int16_t exitCode;
};

struct Command {
  enum Kind : uint8_t { Nothing, Character, Slot } kind;
  uint8_t value;  // the character or the slot
};

enum class Match : uint8_t { None, Partial, Full };
struct MatchResult {
  Match match;
  uint8_t index;
};

int16_t CommandLoop();
// The loop's entry steps: the line end behind the text, the window, the cursor placed.
void EnterEdit();
Command ReadCommand();
// Matches the typed sequence (count byte, then the keys) against a table of
// length-prefixed entries that a 0 length ends.
MatchResult MatchKeys(const uint8_t* table, const uint8_t* sequence);
bool EchoKeys();
[[noreturn]] void LeaveCore(int16_t exitCode);
[[noreturn]] void AbandonCommand();

void ResetPositions();
void InitEditorState();

bool InsertModeOn();
bool AutoIndentOn();
bool TabModeOn();
bool BlockShown();
void ShowBlock();
void MarkChanged();

}  // namespace core
