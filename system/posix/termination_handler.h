// The one handler of the termination signals (SIGTERM, SIGINT, SIGHUP): it runs the job's
// cleanups (the removal of its temporary files) and ends the process by the signal, as
// without a handler. While a job hands a report to a print server, the signal is only noted:
// the job learns of it (PendingTermination), brings the hand-off to a consistent end
// (cancelled, or printed and recorded) and the process ends by the signal once that end is
// reached (when the last TerminationNoted goes).
#pragma once

namespace lentar::system {

// An async-signal-safe function of no arguments.
using TerminationCleanup = void (*)() noexcept;

// Installs the handler of each termination signal that is not ignored (a signal that
// whoever started the agent ignored, as nohup does, stays ignored), on the first call, and
// adds `cleanup` (null for none) to what it runs before the process ends; up to eight
// cleanups. The handler does its work on the thread of the first call (the job's): a signal
// that another thread takes is handed on to it.
void InstallTerminationHandler(TerminationCleanup cleanup = nullptr);

// The termination signal noted while deferred and not yet acted on; 0 for none.
int PendingTermination();

// While one lives, a termination signal is noted instead of ending the process; when the
// last one goes, a signal noted meanwhile ends the process (after the cleanups). Created and
// dropped on the job's thread.
class TerminationNoted {
 public:
  TerminationNoted();
  ~TerminationNoted();
  TerminationNoted(const TerminationNoted&) = delete;
  TerminationNoted& operator=(const TerminationNoted&) = delete;
};

}  // namespace lentar::system
