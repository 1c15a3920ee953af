// The run of KSKEY: the operator, the user, the duplicate check, then the matrix into
// all three files; every refusal ends it through a warning line and its exit code.
#include "keytool/kskey.h"

#include <string>

#include "keytool/callsign_check.h"
#include "keytool/card.h"
#include "keytool/key_file.h"
#include "keytool/matrix.h"
#include "keytool/operator_file.h"
#include "keytool/outputs.h"
#include "keytool/text_utils.h"

namespace keytool {
namespace {

constexpr std::size_t kMaxAnswer = 255;

// Thrown by Warn once the warning is shown: the run ends with this exit code.
struct WarnSignal {
  int number;
};

class Kskey {
 public:
  Kskey(pc::Dos& dos, pc::TextConsole& console, pc::RandomSource& random)
      : dos_(dos), console_(console), random_(random) {}

  void Run(std::string_view firstArgument);

 private:
  [[noreturn]] void Warn(int number, std::string_view text);
  std::string ReadOperator();
  void CheckOperator(const std::string& callsign);
  std::string Ask(std::string_view prompt);

  pc::Dos& dos_;
  pc::TextConsole& console_;
  pc::RandomSource& random_;
};

void Kskey::Warn(int number, std::string_view text) {
  console_.writeLine();
  console_.writeLine("KSKEY: (W" + std::to_string(number) + ")  Warning!  " + std::string(text));
  console_.writeLine();
  throw WarnSignal{number};
}

std::string Kskey::Ask(std::string_view prompt) {
  console_.write(prompt);
  return console_.readLine(kMaxAnswer);
}

// A typed callsign is checked before it is stored, a stored one before it names files:
// it must be a callsign as a user's is, and name files in this directory.
void Kskey::CheckOperator(const std::string& callsign) {
  if (callsign.empty()) Warn(kOperatorMissing, "Your callsign missing.");
  if (!CanBeCallsign(callsign)) Warn(kNotACallsign, callsign + " Not a callsign.");
  if (!NamesLocalFiles(callsign))
    Warn(kOperatorNotAFileName, callsign + " Not allowed in file names.");
}

// For this run the whole typed callsign counts, though only 6 characters are stored.
std::string Kskey::ReadOperator() {
  StoredOperator stored = ReadOperatorFile(dos_);
  if (stored.isLink) Warn(kOutputFailed, std::string("Cannot open ") + kOperatorFileName);
  if (stored.callsign) {
    CheckOperator(*stored.callsign);
    return *stored.callsign;
  }
  std::string typed = UpperText(Ask("Enter your callsign: "));
  CheckOperator(typed);
  WriteOperatorFile(dos_, typed);
  return typed;
}

void Kskey::Run(std::string_view firstArgument) {
  console_.writeLine();
  console_.writeLine(std::string("KESTREL Password  Version ") + kVersion);
  // Other programs look for these files by their DOS names, so new ones are spelt so.
  dos_.preferSpelling(kKeyFileName);
  dos_.preferSpelling(kOperatorFileName);
  const std::string operatorCallsign = ReadOperator();
  dos_.preferSpelling(operatorCallsign + ".MAT");
  dos_.preferSpelling(operatorCallsign + ".LST");
  std::string user = firstArgument.empty() ? Ask("Enter user callsign: ")
                                           : std::string(firstArgument.substr(0, kMaxAnswer));
  user = UpperText(user);
  if (user.empty()) Warn(kUserMissing, "User callsign missing.");
  if (!CanBeCallsign(user)) Warn(kNotACallsign, user + " Not a callsign.");
  // Drawn before any file opens, so nothing is left half made if the source fails.
  const Matrix matrix = DrawMatrix(random_);
  const OutputBytes bytes{KeyEntry(user, matrix),
                          std::string(matrix.begin(), matrix.end()) + "\r\n",
                          CardBytes(operatorCallsign, matrix)};
  // A key file that cannot be written is still checked, and refused once the files open.
  Outputs outputs(dos_, operatorCallsign);
  outputs.LockKeyFile();
  const std::optional<bool> known = outputs.KeyFileHas(user);
  if (!known) Warn(kOutputFailed, std::string("Cannot open ") + kKeyFileName);
  if (*known) Warn(kUserKnown, user + " Already exist in " + kKeyFileName);

  console_.writeLine();
  console_.writeLine("Please Wait... Written file(s)");
  console_.writeLine();
  if (auto failed = outputs.OpenOutputs()) Warn(kOutputFailed, "Cannot open " + *failed);
  if (auto failed = outputs.WriteMatrix(bytes)) Warn(kOutputFailed, "Cannot write " + *failed);
  if (auto failed = outputs.CloseOutputs()) Warn(kOutputFailed, "Cannot write " + *failed);
}

}  // namespace

int RunKskey(pc::Dos& dos, pc::TextConsole& console, std::string_view firstArgument,
             pc::RandomSource& random) {
  try {
    Kskey(dos, console, random).Run(firstArgument);
  } catch (const WarnSignal& warning) {
    return warning.number;
  }
  return 0;
}

}  // namespace keytool
