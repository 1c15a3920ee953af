// The two ways out of a running command, from any depth: AbandonCommand back to the
// command loop's next pass, LeaveCore out of CoreEdit with an exit code.
#pragma once
#include <cstdint>

namespace core {

// What AbandonCommand and LeaveCore throw to the loop.
struct AbandonSignal {};
struct LeaveSignal {
  int16_t exitCode;
};

[[noreturn]] void LeaveCore(int16_t exitCode);
[[noreturn]] void AbandonCommand();

}  // namespace core
