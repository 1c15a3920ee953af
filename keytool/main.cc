// KSKEY on standard input and output, in the current directory. Only the first argument
// counts.
#include <filesystem>
#include <iostream>

#include "keytool/kskey.h"
#include "platform/pc/clock.h"
#include "platform/pc/command_line.h"
#include "platform/pc/dos.h"
#include "platform/pc/random.h"
#include "platform/stream/stream_console.h"

namespace {

constexpr pc::ProgramIdentity kProgram{
    "kskey", keytool::kVersion,
    "Usage: kskey [CALLSIGN]\n"
    "       kskey --help | --version\n"
    "Issue a password matrix to the user CALLSIGN (asked for when not given): add it to\n"
    "KESTREL.KEY and write OPERATOR.MAT and the card OPERATOR.LST, all in the current\n"
    "directory. Your own (operator) callsign is asked for once and kept in KSKEY.CTL.\n"
    "Exit codes: 0 issued, 10 no user callsign, 15 no operator callsign, 20 user already\n"
    "in KESTREL.KEY, 25 operator callsign cannot name a file, 30 a file could not be\n"
    "opened (also a symbolic link, or a .MAT or .LST others may read) or written,\n"
    "35 not a callsign (begins with - or holds a control character).\n"
    "More: man kskey\n"};

}  // namespace

int main(int argc, char** argv) {
  const pc::CommandLine line = pc::readCommandLine(argc, argv);
  if (auto code = pc::answerRequest(line, kProgram, stdout)) return *code;
  pc::RealClock clock;
  pc::Dos dos(clock);
  dos.mountC(std::filesystem::current_path());
  pc::StreamConsole console;
  pc::SystemRandom random;
  const int code = keytool::RunKskey(dos, console, line.firstArgument, random);
  // The files are what matters: when they were written, a lost message leaves the
  // exit code as it is.
  pc::finishOutput(console, "kskey");
  return code;
}
