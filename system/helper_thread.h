// The threads that a job starts to help it (compression, a deadline): the signals that end a
// job from outside are never taken by one of them, but by the job's own thread, where their
// handler runs.
#pragma once

#include <cstddef>
#include <functional>
#include <thread>

namespace lentar::system {

// A thread running `run`. Throws std::system_error when it cannot be started.
std::thread StartHelperThread(std::function<void()> run);

// The processors the process may run on (as taskset or a container limits them), at least 1.
std::size_t UsableProcessors();

}  // namespace lentar::system
