/*
 * Turns keys into commands. ReadCommand gathers them in KeySequence, a count and then the bytes,
 * and after each one asks MatchKeys whether the exit keys or a key table know the sequence. While
 * the match is partial, EchoKeys shows the keys and nextKeyOfSequence waits for the next.
 * KeySequence outlives the return: PromptInput looks there for Ctrl-U.
 */
#include "core/key_reading.h"

#include "core/console_services.h"
#include "core/display.h"
#include "core/install_area.h"
#include "core/leave_core.h"
#include "core/prefix_hint.h"

namespace core {
namespace {

// Gives k, K and Ctrl-K one byte: 6Bh becomes 4Bh, then 0Bh. A table entry must therefore hold a
// later letter as its control byte.
uint8_t fold(uint8_t key) {
  key = UpperCase(key);
  return key >= 'A' && key <= 'Z' ? uint8_t(key - 0x40) : key;
}

// The key after a partly typed sequence. A lone prefix key that no second key follows
// for a while shows what may follow it, until the next key comes.
uint8_t nextKeyOfSequence(bool echoed) {
  WorkArea& w = wa();
  uint8_t prefix = w.KeySequence[1];
  // 00h is left out because it opens the two-byte code of an extended key.
  bool lonePrefix = w.KeySequence[0] == 1 && prefix > 0x00 && prefix < 0x20;
  if (!echoed || !w.ScreenOutput || !lonePrefix || KeyWithin(kHintDelayMs)) return NextKey();
  ShowPrefixHint(prefix);
  uint8_t k = NextKey();
  RemovePrefixHint();
  return k;
}

}  // namespace

Command ReadCommand() {
  WorkArea& w = wa();
  uint8_t k = NextKey();
  if (k >= 0x20 && k <= 0x7E) return {Command::Character, k};
  if (k == 0 && TakePasteKey()) return {Command::Paste, 0};
  uint8_t* sequence = w.KeySequence;
  sequence[0] = 1;
  sequence[1] = k;
  static const uint8_t kNoExitKeys[] = {0};
  for (;;) {
    const uint8_t* exitKeys = w.Control.ExitKeys ? w.Control.ExitKeys : kNoExitKeys;
    MatchResult result = MatchKeys(exitKeys, sequence);
    if (result.match == Match::Full) LeaveCore(result.index);
    // A partial exit key match bypasses both command tables, so an exit sequence wins over a
    // command with the same start.
    if (result.match == Match::None) {
      result = MatchKeys(primaryKeyTable(), sequence);
      if (result.match == Match::None) result = MatchKeys(secondaryKeyTable(), sequence);
      if (result.match == Match::Full) return {Command::Slot, result.index};
    }
    if (result.match == Match::None) break;
    bool shown = EchoKeys();
    k = nextKeyOfSequence(shown);
    if (k == 0 && TakePasteKey()) return {Command::Paste, 0};
    sequence[1 + sequence[0]++] = k;
    if (shown) EchoKeys();
  }
  if (sequence[1] >= 0x20) return {Command::Character, sequence[1]};
  return {Command::Nothing, 0};
}

MatchResult MatchKeys(const uint8_t* table, const uint8_t* sequence) {
  uint8_t m = sequence[0];
  const uint8_t* typed = sequence + 1;
  uint8_t index = 0;
  for (const uint8_t* entry = table; *entry; entry += 1 + *entry, ++index) {
    uint8_t n = entry[0];
    const uint8_t* keys = entry + 1;
    // An entry too short to match still counts in index, which must stay the slot number.
    if (n < m) continue;
    bool agree = true;
    for (int j = 0; j < m && agree; ++j) {
      uint8_t s = typed[j];
      // The byte after 00h is a scan code and stays unfolded: 4Bh, the left arrow, would otherwise
      // turn into 0Bh.
      if (j >= 1 && keys[j - 1] != 0x00) s = fold(s);
      agree = s == keys[j];
    }
    if (agree) return {n == m ? Match::Full : Match::Partial, index};
  }
  return {Match::None, 0};
}

bool EchoKeys() {
  WorkArea& w = wa();
  if (KeyWaiting()) return false;
  w.EchoWidth = 0;
  PlaceCursor(0, 0);
  SelectColour(Colour::Text);
  for (int i = 1; i <= w.KeySequence[0]; ++i) {
    uint8_t b = w.KeySequence[i];
    w.EchoWidth += 2;
    if (b < 0x20) {
      ShowChar('^');
      ShowChar(uint8_t(b + 0x40));
    } else {
      ShowChar(b);
    }
  }
  return true;
}

}  // namespace core
