/*
 * Loops over write(), dropping from the view what each call took, so a short write resumes at the
 * first unsent byte.
 */
#include "platform/terminal/terminal_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace pc {

void sendToTerminal(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(std::size_t(written));
  }
}

}  // namespace pc
