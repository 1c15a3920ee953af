#include "platform/terminal/key_decoder.h"

#include <array>

#include "platform/pc/cp437.h"
#include "platform/pc/key_names.h"

namespace pc {
namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr std::string_view kPasteBegin = "\x1b[200~", kPasteEnd = "\x1b[201~";

// What one decoding step makes of the front of the bytes: how many it uses up (0 when
// more are needed), the key they give, if any, and whether they open or close a paste.
struct Step {
  enum Bracket : uint8_t { None, Opens, Closes };
  std::size_t consumed = 0;
  std::optional<KeyWord> key;
  Bracket bracket = None;
};

constexpr Step needMore() {
  return {};
}
constexpr Step drop(std::size_t n) {
  return {n, std::nullopt};
}
constexpr Step give(std::size_t n, KeyWord key) {
  return {n, key};
}

enum class Base : uint8_t { Up, Down, Right, Left, Home, End, PgUp, PgDn, Ins, Del, F1 };
constexpr int kCursorKeys = int(Base::F1);

// Plain and Ctrl scan codes of the cursor keys, in the order of Base.
constexpr std::array<uint8_t, kCursorKeys> kPlainScan = {
    scan::kUp,  scan::kDown, scan::kRight, scan::kLeft, scan::kHome,
    scan::kEnd, scan::kPgUp, scan::kPgDn,  scan::kIns,  scan::kDel};
constexpr std::array<uint8_t, kCursorKeys> kCtrlScan = {
    scan::kCtrlUp,  scan::kCtrlDown, scan::kCtrlRight, scan::kCtrlLeft, scan::kCtrlHome,
    scan::kCtrlEnd, scan::kCtrlPgUp, scan::kCtrlPgDn,  scan::kCtrlIns,  scan::kCtrlDel};

struct Modifiers {
  bool shift = false, alt = false, ctrl = false;
};

// The xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
Modifiers modifiersOf(int parameter) {
  int bits = parameter > 1 ? parameter - 1 : 0;
  return {(bits & 1) != 0, (bits & (2 | 8)) != 0, (bits & 4) != 0};
}

// A key of the Base set, function keys counted on from F1 (fn 0 is F1, 11 is F12).
KeyWord specialKey(Base base, int fn, Modifiers m) {
  if (base != Base::F1) return KeyWord::extended((m.ctrl ? kCtrlScan : kPlainScan)[int(base)]);
  auto pick = [fn](uint8_t first, uint8_t eleventh) {
    return KeyWord::extended(uint8_t(fn < 10 ? first + fn : eleventh + fn - 10));
  };
  if (m.ctrl) return pick(scan::kCtrlF1, scan::kCtrlF11);
  if (m.alt) return pick(scan::kAltF1, scan::kAltF11);
  if (m.shift) return pick(scan::kShiftF1, scan::kShiftF11);
  return pick(scan::kF1, scan::kF11);
}

KeyWord cursorKey(Base base, Modifiers m = {}) {
  return specialKey(base, 0, m);
}
KeyWord functionKey(int fn, Modifiers m = {}) {
  return specialKey(Base::F1, fn, m);
}

// The numeric parameters of a sequence; nothing when it holds private markers.
std::optional<std::vector<int>> parametersOf(std::string_view text) {
  std::vector<int> values{0};
  for (char c : text) {
    if (c == ';') {
      values.push_back(0);
    } else if (c >= '0' && c <= '9') {
      if (values.back() < 10000) values.back() = values.back() * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return values;
}

// The modifier of a letter-final sequence: "1;5D" as xterm sends it, or the older "5D".
Modifiers letterModifiers(const std::vector<int>& p) {
  return modifiersOf(p.size() >= 2 ? p[1] : p[0]);
}

// Keys ending in a letter, common to CSI and SS3: cursor keys and F1 to F4.
std::optional<KeyWord> letterKey(char final, Modifiers m) {
  switch (final) {
    case 'A':
      return cursorKey(Base::Up, m);
    case 'B':
      return cursorKey(Base::Down, m);
    case 'C':
      return cursorKey(Base::Right, m);
    case 'D':
      return cursorKey(Base::Left, m);
    case 'H':
      return cursorKey(Base::Home, m);
    case 'F':
      return cursorKey(Base::End, m);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return functionKey(final - 'P', m);
    default:
      return std::nullopt;
  }
}

// ESC [ n ~ keys. Numbers 25 to 34 are the shifted F3 to F10 of rxvt.
std::optional<KeyWord> tildeKey(int n, Modifiers m) {
  switch (n) {
    case 1:
    case 7:
      return cursorKey(Base::Home, m);
    case 2:
      return cursorKey(Base::Ins, m);
    case 3:
      return cursorKey(Base::Del, m);
    case 4:
    case 8:
      return cursorKey(Base::End, m);
    case 5:
      return cursorKey(Base::PgUp, m);
    case 6:
      return cursorKey(Base::PgDn, m);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return functionKey(n - 11, m);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return functionKey(n - 12, m);
    case 23:
    case 24:
      return functionKey(n - 13, m);
    default:
      break;
  }
  m.shift = true;
  switch (n) {
    case 25:
    case 26:
      return functionKey(n - 23, m);
    case 28:
    case 29:
      return functionKey(n - 24, m);
    case 31:
    case 32:
    case 33:
    case 34:
      return functionKey(n - 25, m);
    default:
      return std::nullopt;
  }
}

std::optional<KeyWord> csiKey(std::string_view parameters, char final) {
  auto p = parametersOf(parameters);
  if (!p) return std::nullopt;
  switch (final) {
    case '~':
      return tildeKey((*p)[0], modifiersOf(p->size() >= 2 ? (*p)[1] : 1));
    case '^':
      return tildeKey((*p)[0], {.ctrl = true});  // rxvt Ctrl
    case '$':
      return tildeKey((*p)[0], {.shift = true});  // rxvt Shift
    case '@':
      return tildeKey((*p)[0], {.shift = true, .ctrl = true});
    case 'Z':
      return KeyWord::extended(scan::kShiftTab);
    case 'a':
      return cursorKey(Base::Up);  // rxvt Shift with the cursor keys
    case 'b':
      return cursorKey(Base::Down);
    case 'c':
      return cursorKey(Base::Right);
    case 'd':
      return cursorKey(Base::Left);
    default:
      return letterKey(final, letterModifiers(*p));
  }
}

std::optional<KeyWord> ss3Key(std::string_view parameters, char final) {
  auto p = parametersOf(parameters);
  if (!p) return std::nullopt;
  switch (final) {
    case 'a':
      return cursorKey(Base::Up, {.ctrl = true});  // rxvt Ctrl with the cursor keys
    case 'b':
      return cursorKey(Base::Down, {.ctrl = true});
    case 'c':
      return cursorKey(Base::Right, {.ctrl = true});
    case 'd':
      return cursorKey(Base::Left, {.ctrl = true});
    case 'M':
      return KeyWord::ascii(0x0D);  // the keypad in application mode
    case 'X':
      return KeyWord::ascii('=');
    default:
      break;
  }
  static constexpr std::string_view kKeypad = "*+,-./0123456789";  // SS3 j to y
  if (final >= 'j' && final <= 'y') return KeyWord::ascii(uint8_t(kKeypad[final - 'j']));
  return letterKey(final, letterModifiers(*p));
}

// ESC [ or ESC O, then parameter and intermediate bytes, then a final byte ($ counts as
// one, for rxvt). A byte that cannot be part of the sequence ends it unfinished: the
// sequence is dropped, and that byte decoded by itself.
template <typename Interpret>
Step controlSequence(std::string_view bytes, Interpret interpret) {
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    auto c = uint8_t(bytes[i]);
    if (c >= 0x20 && c <= 0x3F && c != '$') continue;
    if (c == '$' || (c >= 0x40 && c <= 0x7E)) {
      auto key = interpret(bytes.substr(2, i - 2), char(c));
      return {i + 1, key};
    }
    return drop(i);
  }
  return needMore();
}

// Esc and what follows it.
Step escape(std::string_view bytes) {
  if (bytes.size() < 2) return needMore();
  if (bytes.starts_with(kPasteBegin)) return {kPasteBegin.size(), std::nullopt, Step::Opens};
  auto next = uint8_t(bytes[1]);
  if (next == '[') {
    if (bytes.size() < 3) return needMore();
    if (bytes[2] == '[') {  // the Linux console's F1 to F5
      if (bytes.size() < 4) return needMore();
      char c = bytes[3];
      if (c >= 'A' && c <= 'E') return give(4, functionKey(c - 'A'));
      return drop(c >= 0x40 && c <= 0x7E ? 4 : 3);
    }
    return controlSequence(bytes, csiKey);
  }
  if (next == 'O') return controlSequence(bytes, ss3Key);
  // Alt-Backspace: xterm and tmux send Esc DEL, others Esc BS.
  if (next == 0x7F || next == 0x08) return give(2, *namedKey("Alt-BS"));
  if (next > 0x20 && next < 0x7F) {
    char upper = char(next >= 'a' && next <= 'z' ? next - 0x20 : next);
    if (auto alt = namedKey(std::string("Alt-") + upper)) return give(2, *alt);
  }
  return give(1, KeyWord::ascii(kEsc));  // Esc, then the next byte as a key of its own
}

// One UTF-8 character, taken back to code page 437; dropped when the code page lacks it.
Step utf8(std::string_view bytes) {
  auto lead = uint8_t(bytes[0]);
  std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0) return drop(1);
  char32_t c = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return needMore();
    auto b = uint8_t(bytes[i]);
    if ((b & 0xC0) != 0x80) return drop(i);
    c = (c << 6) | (b & 0x3F);
  }
  auto byte = unicodeToCp437(c);
  if (!byte) return drop(length);
  return give(length, KeyWord::ascii(*byte));
}

// Inside a paste nothing is a key: the closing sequence ends it, characters and line
// ends are text, and any other byte goes, so an Esc's sequence arrives as plain text.
Step pasteFront(std::string_view bytes) {
  auto b = uint8_t(bytes[0]);
  if (b == kEsc) {
    if (bytes.starts_with(kPasteEnd)) return {kPasteEnd.size(), std::nullopt, Step::Closes};
    if (kPasteEnd.starts_with(bytes)) return needMore();
    return drop(1);
  }
  if (b >= 0x80) {
    Step step = utf8(bytes);
    // A glyph the code page keeps below 20h would be a control character in the text.
    if (!step.key || step.key->character < 0x20) return drop(step.consumed);
    return give(step.consumed, *step.key);
  }
  if ((b >= 0x20 && b < 0x7F) || b == '\t' || b == '\r' || b == '\n')
    return give(1, KeyWord::ascii(b));
  return drop(1);
}

Step decodeFront(std::string_view bytes) {
  auto b = uint8_t(bytes[0]);
  if (b == kEsc) return escape(bytes);
  if (b >= 0x80) return utf8(bytes);
  if (b == 0x7F) return give(1, KeyWord::ascii(0x08));  // Backspace, as the PC key sends it
  if (b == 0x00) return give(1, KeyWord::extended(scan::kCtrlAt));
  return give(1, KeyWord::ascii(b));
}

}  // namespace

std::vector<KeyWord> KeyDecoder::feed(std::string_view bytes, uint64_t nowMs) {
  std::vector<KeyWord> keys = expire(nowMs);
  if (bytes.empty()) return keys;
  pending_ += bytes;
  lastByteMs_ = nowMs;
  std::size_t used = 0;
  while (used < pending_.size()) {
    auto rest = std::string_view(pending_).substr(used);
    Step step = pasting_ ? pasteFront(rest) : decodeFront(rest);
    if (step.consumed == 0) break;
    used += step.consumed;
    if (step.bracket == Step::Opens) {
      pasting_ = true;
    } else if (step.bracket == Step::Closes) {
      keys.push_back(endPaste());
    } else if (step.key) {
      if (pasting_)
        addToPaste(step.key->character);
      else
        keys.push_back(*step.key);
    }
  }
  pending_.erase(0, used);
  return keys;
}

void KeyDecoder::addToPaste(uint8_t c) {
  bool lf = c == '\n';
  if (lf && afterCr_) {
    afterCr_ = false;
    return;
  }
  afterCr_ = c == '\r';
  if (pasted_.size() < kMaxPaste) pasted_ += char(lf ? '\r' : c);
}

KeyWord KeyDecoder::endPaste() {
  pasting_ = afterCr_ = false;
  pastes_.push_back(std::move(pasted_));
  pasted_.clear();
  return KeyWord::extended(scan::kPaste);
}

std::string KeyDecoder::takePaste() {
  if (pastes_.empty()) return {};
  std::string text = std::move(pastes_.front());
  pastes_.pop_front();
  return text;
}

std::vector<KeyWord> KeyDecoder::expire(uint64_t nowMs) {
  std::vector<KeyWord> keys;
  auto due = deadline();
  if (!due || nowMs < *due) return keys;
  if (pasting_) {
    // What is held back, part of a character or of the closing sequence, goes.
    pending_.clear();
    keys.push_back(endPaste());
    return keys;
  }
  if (pending_ == "\x1b") keys.push_back(KeyWord::ascii(kEsc));
  if (pending_ == "\x1bO") keys.push_back(*namedKey("Alt-O"));
  pending_.clear();
  return keys;
}

std::optional<uint64_t> KeyDecoder::deadline() const {
  if (pasting_) return lastByteMs_ + kPasteDelayMs + 1;
  if (pending_.empty()) return std::nullopt;
  uint64_t delay = pending_ == "\x1b" ? kAltDelayMs : kSequenceDelayMs;
  return lastByteMs_ + delay + 1;
}

}  // namespace pc
