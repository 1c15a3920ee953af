// The printer behind DOS handle 4: a file or device to append to, or a command to pipe
// into (its own output discarded), named by KESTREL_PRINTER. Errors are ignored, as a
// printer's are.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/pc/text_convention.h"

namespace pc {

class Printer {
 public:
  // From KESTREL_PRINTER; unset, "|lp" when lp is on the PATH, else nowhere.
  Printer();
  explicit Printer(std::string destination) : destination_(std::move(destination)) {}
  ~Printer() { endJob(); }
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // The bytes written from now on are a text's, sent in its convention.
  void setConvention(TextConvention text) { encoder_ = TextEncoder(text); }
  void write(const void* bytes, std::size_t count);
  // Hands what was printed to the device (closes the pipe, so a spooler prints it). A
  // CR the job ends on is the text's last line end, whose LF is never sent: a Unix
  // text sends nothing for it, so the printout holds the text's bytes as saved.
  void endJob();
  const std::string& destination() const { return destination_; }

 private:
  void startJob();

  std::string destination_;  // "" = bytes are dropped
  TextEncoder encoder_{kDosText};
  std::FILE* out_ = nullptr;
  bool pipe_ = false;
  bool unavailable_ = false;  // the destination failed to open; tried again next job
};

}  // namespace pc
