#include "system/helper_thread.h"

#include <sched.h>

#include <algorithm>

#include "system/posix/termination_signals.h"

namespace lentar::system {

std::thread StartHelperThread(std::function<void()> run) {
  // The thread inherits the signals held back for good.
  const TerminationSignalsHeld held;
  return std::thread(std::move(run));
}

std::size_t UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0)
    return std::max(1u, std::thread::hardware_concurrency());
  return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
}

}  // namespace lentar::system
