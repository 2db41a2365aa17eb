/*
 * Records the signal mask and the ignored signals when called, and registers a handler that puts
 * them back in the child of a fork. The handler restores the dispositions first and the mask last,
 * so that a signal blocked until then meets the disposition restored for it.
 */
#include "system/posix/child_signals.h"

#include <pthread.h>
#include <signal.h>

#include "system/posix/termination_signals.h"

namespace lentar::system {
namespace {

// Globals, because a fork handler takes no arguments; both are filled before it is registered.
sigset_t given_mask;
sigset_t given_ignored;

bool IsTerminationSignal(int signal_number) {
  for (const int termination : kTerminationSignals) {
    if (signal_number == termination)
      return true;
  }
  return false;
}

// Runs in the child of a fork, which is the only thread there: only async-signal-safe
// calls.
void GiveTheSignalsAsGiven() {
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    struct sigaction now {};
    // The system's own signals (glibc's for threads) cannot be asked for.
    if (signal_number == SIGKILL || signal_number == SIGSTOP ||
        ::sigaction(signal_number, nullptr, &now) != 0) {
      continue;
    }
    const bool ignored = ::sigismember(&given_ignored, signal_number) == 1;
    const bool handled = now.sa_handler != SIG_IGN && now.sa_handler != SIG_DFL;
    // SIGPIPE given at its default but ignored since differs, and goes back to SIG_DFL; a handled
    // SIGHUP that was given ignored goes back to SIG_IGN.
    const bool differs = handled ? ignored || IsTerminationSignal(signal_number)
                                 : (now.sa_handler == SIG_IGN) != ignored;
    if (!differs)
      continue;
    struct sigaction given {};
    given.sa_handler = ignored ? SIG_IGN : SIG_DFL;
    ::sigemptyset(&given.sa_mask);
    ::sigaction(signal_number, &given, nullptr);
  }
  ::pthread_sigmask(SIG_SETMASK, &given_mask, nullptr);
}

}  // namespace

void KeepSignalsAsGivenForChildren() {
  ::pthread_sigmask(SIG_SETMASK, nullptr, &given_mask);
  ::sigemptyset(&given_ignored);
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    struct sigaction now {};
    if (::sigaction(signal_number, nullptr, &now) == 0 && now.sa_handler == SIG_IGN)
      ::sigaddset(&given_ignored, signal_number);
  }
  ::pthread_atfork(nullptr, nullptr, GiveTheSignalsAsGiven);
}

}  // namespace lentar::system
