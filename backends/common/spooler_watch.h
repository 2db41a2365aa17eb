// The jobs that a printer handed to the system's spooler, followed after their documents
// ended, as the CUPS job is: until they are printed, deleted or stopped, or the watch's bound
// has passed.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/job_outcome.h"

namespace lentar::backends::common {

// What the spooler says of a job.
struct SpooledJobStatus {
  enum class State {
    kOnItsWay,    // spooling or printing
    kPrinted,     // printed, also once the spooler has removed it after printing
    kDeleted,     // deleted before it was printed
    kError,       // stopped on an error of the printer
    kPaperOut,    // stopped: the printer is out of paper
    kOffline,     // stopped: the printer is offline
    kPaused,      // stopped: the job or the printer is paused
    kUnreadable,  // the spooler does not tell (Wine, once CUPS has the job)
  };
  State state = State::kOnItsWay;
  // The printer's status text, as the spooler gives it; empty for none.
  std::string text;
};

// The system's spooler, as the watch reads it.
class Spooler {
 public:
  virtual ~Spooler() = default;
  // What the spooler says now of the job `job_id`.
  virtual SpooledJobStatus Status(int job_id) = 0;
  // Waits `pause` before the spooler is read again.
  virtual void Pause(std::chrono::milliseconds pause) = 0;
};

// How long the jobs are followed at most, in pauses between readings: a job that is still on
// its way then is taken as printed, as a CUPS job still printing is.
inline constexpr std::chrono::milliseconds kSpoolerWatchBound{3000};

// Follows `job_ids` (of the printer `printer`) in their order, within `bound` for all of
// them, and tells what became of them: printed (also where the spooler does not tell, or is
// still printing when the bound has passed), or waiting stopped in the printer's queue, with
// the printer's status text and the reason's keyword (media-empty, offline, paused) as a CUPS
// queue's are given. Throws platform::PrinterError (PrinterFault::kJobFailed) for a job that
// the spooler deleted unprinted.
platform::JobOutcome FollowSpooledJobs(Spooler& spooler, const std::string& printer,
                                       const std::vector<int>& job_ids,
                                       std::chrono::milliseconds bound = kSpoolerWatchBound);

}  // namespace lentar::backends::common
