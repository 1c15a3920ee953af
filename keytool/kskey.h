// KSKEY: issues one password matrix per run to the user named by callsign, adding it to
// the key file and writing the operator's matrix and card files.
#pragma once
#include <string_view>

#include "platform/pc/dos.h"
#include "platform/pc/random.h"
#include "platform/pc/text_console.h"

namespace keytool {

constexpr char kVersion[] = "2.0";

// Exit codes besides 0, a matrix issued.
enum ExitCode : int {
  kUserMissing = 10,
  kOperatorMissing = 15,
  kUserKnown = 20,
  kOperatorNotAFileName = 25,  // the hand-out files would lie outside the current directory
  kOutputFailed = 30,          // an output file could not be opened, written or closed
  kNotACallsign = 35,          // a mistyped option or a control character, never a key-file entry
};

// One run in the current directory of drive C:. The user callsign is firstArgument
// when that is not empty, else asked for; answers are read as lines from the console.
int RunKskey(pc::Dos& dos, pc::TextConsole& console, std::string_view firstArgument,
             pc::RandomSource& random);

}  // namespace keytool
