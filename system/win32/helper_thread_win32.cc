#include "system/helper_thread.h"

#include <algorithm>

namespace lentar::system {

// Windows tells a console's break to a thread of its own; no thread takes it from another.
std::thread StartHelperThread(std::function<void()> run) {
  return std::thread(std::move(run));
}

std::size_t UsableProcessors() {
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace lentar::system
