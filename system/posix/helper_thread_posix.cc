#include "system/helper_thread.h"
#include "system/posix/termination_signals.h"

namespace lentar::system {

std::thread StartHelperThread(std::function<void()> run) {
  // The thread inherits the signals held back for good.
  const TerminationSignalsHeld held;
  return std::thread(std::move(run));
}

}  // namespace lentar::system
