// KSKEY on standard input and output, in the current directory. Only the first argument
// counts.
#include <filesystem>

#include "keytool/kskey.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/random.h"
#include "platform/stream_console.h"

int main(int argc, char** argv) {
  pc::RealClock clock;
  pc::Dos dos(clock);
  dos.mountC(std::filesystem::current_path());
  pc::StreamConsole console;
  pc::SystemRandom random;
  return keytool::runKskey(dos, console, argc > 1 ? argv[1] : "", random);
}
