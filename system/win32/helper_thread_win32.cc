#include "system/helper_thread.h"

namespace lentar::system {

// Windows tells a console's break to a thread of its own; no thread takes it from another.
std::thread StartHelperThread(std::function<void()> run) {
  return std::thread(std::move(run));
}

}  // namespace lentar::system
