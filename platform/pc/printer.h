// The printer behind DOS handle 4: a file or device to append to, or a command to pipe
// into (its own output discarded), named by KESTREL_PRINTER. Errors are ignored, as a
// printer's are.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

namespace pc {

class Printer {
 public:
  // From KESTREL_PRINTER; unset, "|lp" when lp is on the PATH, else nowhere.
  Printer();
  explicit Printer(std::string destination) : destination_(std::move(destination)) {}
  ~Printer() { endJob(); }
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  void write(const void* bytes, std::size_t count);
  // Hands what was printed to the device (closes the pipe, so a spooler prints it).
  void endJob();
  const std::string& destination() const { return destination_; }

 private:
  void startJob();

  std::string destination_;  // "" = bytes are dropped
  std::FILE* out_ = nullptr;
  bool pipe_ = false;
  bool unavailable_ = false;  // the destination failed to open; tried again next job
};

}  // namespace pc
