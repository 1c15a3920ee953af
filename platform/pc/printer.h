// The printer behind DOS handle 4: a file or character device to append to, or a command
// to pipe into (its own output discarded), named by KESTREL_PRINTER. Errors are ignored,
// as a printer's are, and the printer never holds the program up: a command runs beside
// it and is reaped once it ends, and bytes a device does not take in a short while are
// dropped.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/pc/text_convention.h"

namespace pc {

class Printer {
 public:
  // From KESTREL_PRINTER; unset, "|lp" when lp is on the PATH, else nowhere.
  Printer();
  explicit Printer(std::string destination) : destination_(std::move(destination)) {}
  ~Printer();  // ends the job; commands still running are left to finish on their own
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // The bytes written from now on are a text's, sent in its convention.
  void setConvention(TextConvention text) { encoder_ = TextEncoder(text); }
  void write(const void* bytes, std::size_t count);
  // Hands what was printed to the device (closes the pipe, so a spooler prints it). A
  // CR the job ends on is the text's last line end, whose LF is never sent: a Unix
  // text sends nothing for it, so the printout holds the text's bytes as saved.
  void endJob();
  // Waits until every command started has ended, for whoever needs its work done now.
  void waitForCommands();
  const std::string& destination() const { return destination_; }

 private:
  void startJob();
  void flush();
  void reap();

  std::string destination_;  // "" = bytes are dropped
  TextEncoder encoder_{kDosText};
  int out_ = -1;                 // the pipe to the command, or the file or device
  std::string pending_;          // bytes not yet handed on
  bool unavailable_ = false;     // the destination failed to open or stalled; tried again next job
  std::vector<pid_t> commands_;  // started and not yet reaped
};

}  // namespace pc
