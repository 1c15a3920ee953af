// How a text file's bytes stand for the text the editor holds, which always has CR LF line
// ends and code page 437 characters: a DOS text is that text itself; a Unix text ends its
// lines in LF alone and may hold its characters in UTF-8.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

enum class LineEnds : uint8_t { Dos, Unix };
// Pc: every byte is its code page 437 character, as it is in the text.
enum class Characters : uint8_t { Pc, Utf8 };

struct TextConvention {
  LineEnds lineEnds = LineEnds::Dos;
  Characters characters = Characters::Pc;
  friend bool operator==(const TextConvention&, const TextConvention&) = default;
};

constexpr TextConvention kDosText{LineEnds::Dos, Characters::Pc};
constexpr TextConvention kUnixBytes{LineEnds::Unix, Characters::Pc};
constexpr TextConvention kUnixUtf8{LineEnds::Unix, Characters::Utf8};

// Where DOS's end-of-file scan ends a file: at the first 1Ah among its last 512 bytes,
// else at its end.
std::size_t EndOfText(std::string_view file);

// A file holding a CR, or one that the end-of-file scan cuts, is DOS text.
bool IsDosText(std::string_view file);

// Turns a text into a convention's bytes a byte at a time, so a CR LF split between two
// writes still becomes one LF.
class TextEncoder {
 public:
  explicit TextEncoder(TextConvention convention) : convention_(convention) {}
  void put(uint8_t byte, std::string& out);
  // A CR still waiting for its LF is a CR of its own.
  void finish(std::string& out);
  // The CR held back, which the next byte decides on.
  bool holdsCr() const { return heldCr_; }
  TextConvention convention() const { return convention_; }

 private:
  TextConvention convention_;
  bool heldCr_ = false;
};

// The bytes that hold a text in a convention, without any closing 1Ah: a Unix text turns
// each CR LF into LF (a CR without LF stays), a UTF-8 text each code from 80h up into
// its character's UTF-8 form.
std::string EncodeText(std::string_view text, TextConvention convention);

// The whole file that holds a text: its bytes, and for a DOS text the closing 1Ah.
std::string FileBytes(std::string_view text, TextConvention convention);

// The text that a convention's bytes stand for: each LF of a Unix text becomes CR LF,
// each UTF-8 character of a UTF-8 text its code from 80h up. Nothing when the bytes
// are not UTF-8, or hold a character that code page 437 has no code from 80h up for.
std::optional<std::string> DecodeText(std::string_view bytes, TextConvention convention);

// A file's bytes read as the text they hold.
struct ReadResult {
  TextConvention convention;
  std::string text;
  // UTF-8 was asked for, and the characters are kept as bytes instead.
  bool keptAsBytes = false;
};

// A DOS text comes as it is (the end-of-file scan is the reader's). A Unix text comes in
// UTF-8 when that is asked for and encoding the text again gives the file's bytes
// exactly; otherwise its characters are its bytes, which always come back unchanged.
ReadResult ReadText(std::string_view file, bool utf8Wanted);

}  // namespace pc
