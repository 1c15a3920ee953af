// The printer: a job opens its destination at the first byte and hands it over at
// its end; a command runs for the length of one job.
#include "platform/pc/printer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <mutex>
#include <string_view>

namespace pc {
namespace {

bool onPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  for (std::string_view dirs = path;;) {
    auto colon = dirs.find(':');
    std::string directory(dirs.substr(0, colon));
    std::string candidate = (directory.empty() ? "." : directory) + "/" + std::string(program);
    struct stat status {};
    if (::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0)
      return true;
    if (colon == std::string_view::npos) return false;
    dirs.remove_prefix(colon + 1);
  }
}

std::string configuredDestination() {
  if (const char* destination = std::getenv("KESTREL_PRINTER")) return destination;
  return onPath("lp") ? "|lp" : "";
}

}  // namespace

Printer::Printer() : destination_(configuredDestination()) {}

void Printer::startJob() {
  if (destination_.front() == '|') {
    // A command that stops reading must not end the program.
    static std::once_flag sigpipeIgnored;
    std::call_once(sigpipeIgnored, [] { std::signal(SIGPIPE, SIG_IGN); });
    // Its own output and complaints would land on the screen the program draws.
    std::string command = "exec >/dev/null 2>&1\n" + destination_.substr(1);
    out_ = ::popen(command.c_str(), "w");
    pipe_ = true;
  } else {
    out_ = std::fopen(destination_.c_str(), "abe");
    pipe_ = false;
  }
  unavailable_ = out_ == nullptr;
}

void Printer::write(const void* bytes, std::size_t count) {
  if (destination_.empty() || unavailable_) return;
  if (!out_) startJob();
  std::string text;
  for (std::size_t i = 0; i < count; ++i)
    encoder_.put(static_cast<const uint8_t*>(bytes)[i], text);
  if (out_) std::fwrite(text.data(), 1, text.size(), out_);
}

void Printer::endJob() {
  encoder_ = TextEncoder(encoder_.convention());
  if (out_) {
    if (pipe_)
      ::pclose(out_);
    else
      std::fclose(out_);
    out_ = nullptr;
  }
  unavailable_ = false;
}

}  // namespace pc
