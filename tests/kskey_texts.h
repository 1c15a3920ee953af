// What kskey says and reads, as the tests of its runs expect it: the banner, the
// questions, the line before the files are written, its warnings, and an operator file.
#pragma once
#include <string>

namespace keytool {

inline const std::string kBanner = "\nKESTREL Password  Version 2.0\n";
inline const std::string kAskOperator = "Enter your callsign: ";
inline const std::string kAskUser = "Enter user callsign: ";
inline const std::string kWritten = "\nPlease Wait... Written file(s)\n\n";
// An operator file holding OP, so a run asks for nothing but the user.
inline const std::string kOperatorOP("\x02OP\0\0\0\0", 7);

inline std::string Warning(int number, const std::string& text) {
  return "\nKSKEY: (W" + std::to_string(number) + ")  Warning!  " + text + "\n\n";
}

}  // namespace keytool
