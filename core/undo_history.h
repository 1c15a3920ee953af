// The undo history: every change of the text kept as a step (the changed middle of the
// text, the cursor, block and markers before and after), taken back and re-applied by
// Undo and Redo. Steps are found by comparing the text with a copy of it as the last
// step left it, so no command has to report what it changed.
#pragma once
#include <cstdint>

namespace core {

constexpr int kHistorySteps = 1000;
constexpr uint32_t kHistoryBytes = 128 * 1024;  // the text bytes the steps keep, at most
constexpr uint32_t kTypingPauseMs = 1000;       // a longer pause between keys starts a step

// How a command joins the running step: typed characters and deletions on one line go on
// with a typing run; anything else ends the running step.
enum class StepKind : uint8_t { Typing, Command };

// CoreInit and CoreReset: nothing to undo; the text of the next entry is the saved one.
void ResetHistory();
// CoreEdit's entry, with the text's line end in place: what changed since the last call
// is sealed, and a clear text-changed bit makes the text the saved one.
void EnterHistory();
// The command loop, before each command: seals the running step unless a typing run goes
// on. A command that makes many changes before the next call is one step.
void BeginCommand(StepKind kind);
// MarkChanged: a command changes the text, so the running step is one to keep.
void NoteTextChanged();
// Ends the running step here: what changed so far becomes a step of its own.
void SealStep();
StepKind StepKindOf(uint16_t handler);  // of a handler-table value

// Counts, for tests and the status of the history.
int UndoSteps();
int RedoSteps();
int DroppedSteps();  // steps let go for the bounds
uint32_t HistoryBytes();

}  // namespace core
