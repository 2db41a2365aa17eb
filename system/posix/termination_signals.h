// The signals that end a job from outside (SIGTERM, SIGINT, SIGHUP), on which its temporary
// files are removed by a handler that must run on the main thread only.
#pragma once

#include <pthread.h>
#include <signal.h>

namespace lentar::system {

inline constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Holds the termination signals back in the calling thread while it lives: they wait, and
// are handled when it ends. The job's thread holds them only for a moment: while it
// registers a temporary file, and while it starts a helper thread of its own (compression,
// a deadline), which inherits the held signals for good and so never takes one. Nothing
// slow runs under one: a signal must end a job at once, and a process started meanwhile
// would begin with the signals held back.
class TerminationSignalsHeld {
 public:
  TerminationSignalsHeld() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal_number : kTerminationSignals)
      sigaddset(&signals, signal_number);
    ::pthread_sigmask(SIG_BLOCK, &signals, &previous_);
  }
  ~TerminationSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
  TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace lentar::system
