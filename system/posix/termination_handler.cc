#include "system/posix/termination_handler.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>

#include "system/posix/termination_signals.h"

namespace lentar::system {
namespace {

std::array<std::atomic<TerminationCleanup>, 8> cleanups;
// The thread on which the handler does its work.
pthread_t job_thread;
std::atomic<int> deferrals{0};
std::atomic<int> pending{0};

// Only async-signal-safe calls.
[[noreturn]] void CleanUpAndEnd(int signal_number) {
  for (const auto& cleanup : cleanups) {
    if (const TerminationCleanup run = cleanup.load())
      run();
  }
  ::signal(signal_number, SIG_DFL);
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, signal_number);
  ::pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
  ::raise(signal_number);
  // A signal that its default does not end the process with (it cannot be one of these).
  ::_exit(128 + signal_number);
}

void OnTermination(int signal_number) {
  // A signal that another thread took (one of GLib's, which start with the signals open)
  // is handed on to the job's thread, which holds them back only for a moment at a time.
  if (!::pthread_equal(::pthread_self(), job_thread)) {
    ::pthread_kill(job_thread, signal_number);
    return;
  }
  if (deferrals.load() > 0) {
    int none = 0;
    pending.compare_exchange_strong(none, signal_number);
    return;
  }
  CleanUpAndEnd(signal_number);
}

}  // namespace

void InstallTerminationHandler(TerminationCleanup cleanup) {
  static const bool installed = [] {
    job_thread = ::pthread_self();
    for (const int signal_number : kTerminationSignals) {
      struct sigaction action {};
      if (::sigaction(signal_number, nullptr, &action) != 0 || action.sa_handler == SIG_IGN)
        continue;
      action.sa_handler = OnTermination;
      sigemptyset(&action.sa_mask);
      for (const int other : kTerminationSignals)
        sigaddset(&action.sa_mask, other);
      action.sa_flags = SA_RESTART;
      ::sigaction(signal_number, &action, nullptr);
    }
    return true;
  }();
  static_cast<void>(installed);
  if (cleanup == nullptr)
    return;
  for (auto& slot : cleanups) {
    TerminationCleanup none = nullptr;
    if (slot.load() == cleanup || slot.compare_exchange_strong(none, cleanup))
      return;
  }
}

int PendingTermination() {
  return pending.load();
}

TerminationNoted::TerminationNoted() {
  InstallTerminationHandler();
  ++deferrals;
}

TerminationNoted::~TerminationNoted() {
  const TerminationSignalsHeld held;
  if (--deferrals == 0) {
    if (const int signal_number = pending.load())
      CleanUpAndEnd(signal_number);
  }
}

}  // namespace lentar::system
