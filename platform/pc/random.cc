// Random integers from the kernel's generator, without modulo bias.
#include "platform/pc/random.h"

#include <sys/random.h>

#include <cerrno>
#include <system_error>

namespace pc {

uint32_t SystemRandom::next() {
  uint32_t value = 0;
  auto* bytes = reinterpret_cast<unsigned char*>(&value);
  std::size_t done = 0;
  while (done < sizeof value) {
    ssize_t n = ::getrandom(bytes + done, sizeof value - done, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw std::system_error(errno, std::generic_category(), "getrandom");
    done += std::size_t(n);
  }
  return value;
}

uint32_t uniformInt(RandomSource& source, uint32_t low, uint32_t high) {
  const uint32_t span = high - low + 1;  // 0 stands for all 2^32 values
  if (span == 0) return source.next();
  // 2^32 mod span: the values below it would make the first residues likelier.
  const uint32_t unfair = (0u - span) % span;
  uint32_t value;
  do
    value = source.next();
  while (value < unfair);
  return low + value % span;
}

}  // namespace pc
