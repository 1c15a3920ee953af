// The status row as prompt row: questions, messages, the Esc wait, the Ctrl-U
// interruption, and PromptInput, a small line editor that offers the last answer again.
#pragma once
#include <cstdint>

#include "core/work_area.h"

namespace core {

void OpenPromptRow();
void FinishAndOpenPromptRow();
void Say(const char* text);         // in colour 2
void SayMessage(const char* text);  // in colour 4
void SayPlain(const char* text);    // in the colour selected
// Bytes below 80h in colour 2, others less 80h in colour 1; 80h itself writes nothing.
void SayMarked(const uint8_t* text);
bool ConfirmYesNo();
void WaitForEscape();
void CheckInterrupt(uint8_t key);  // abandons the command on Ctrl-U

// Any prompt field, seen through its parts: the text is reached through the field's own
// array, whatever its size. Implicit, so that every field can be handed over as it is.
struct AnyPromptField {
  template <int Maximum>
  AnyPromptField(PromptField<Maximum>& field)
      : maximum(field.maximum), length(field.length), text(field.text) {}
  uint8_t maximum;
  uint8_t& length;
  uint8_t* text;  // room for maximum bytes and the NUL
};

// Edits the field on the prompt row until Enter; the answer is its text up to the
// length byte, NUL-terminated.
void PromptInput(AnyPromptField field);

}  // namespace core
