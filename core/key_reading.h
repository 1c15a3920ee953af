// Recognising commands: key sequences matched against the exit keys and the two key
// tables, with the later keys folded, and the echo of a partly typed sequence.
#pragma once
#include <cstdint>

namespace core {

struct Command {
  // Paste: a paste arrived, whose text PastedText() holds; nothing typed before it in
  // the same sequence counts.
  enum Kind : uint8_t { Nothing, Character, Slot, Paste } kind;
  uint8_t value;  // the character or the slot
};

enum class Match : uint8_t { None, Partial, Full };
struct MatchResult {
  Match match;
  uint8_t index;
};

// The next command typed; an exit key leaves the core from here.
Command ReadCommand();
// Matches the typed sequence (count byte, then the keys) against a table of
// length-prefixed entries that a 0 length ends.
MatchResult MatchKeys(const uint8_t* table, const uint8_t* sequence);
bool EchoKeys();  // false, showing nothing, while a key waits

}  // namespace core
