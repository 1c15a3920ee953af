// Callsign case and field padding.
#include "keytool/text_utils.h"

#include "platform/pc/dos_names.h"

namespace keytool {

// Callsigns are upper-cased by the same rule DOS applies to names.
std::string UpperText(std::string_view text) {
  return pc::dosUpper(text);
}

std::string PadText(std::string_view text, std::size_t width, char fill) {
  std::string padded(text);
  if (padded.size() < width) padded.append(width - padded.size(), fill);
  return padded;
}

}  // namespace keytool
