// What became of a print job at its destination, as the record of the job (the archive's
// journal) tells it.
#pragma once

#include <string>
#include <vector>

namespace lentar::platform {

// How a print job ended at its destination.
enum class JobOutcome {
  // Delivered: printed, written, or taken by a print queue without a sign of trouble.
  kPrinted,
  // Taken by a print queue that is stopped: it prints once someone restarts the queue. The
  // job counts as accepted, and the sink that delivers into such a queue says so.
  kWaitingInStoppedQueue,
  // Not delivered, for the reason that the job's error gives.
  kFailed,
};

// What the destination of a job can tell of it.
struct JobDelivery {
  JobOutcome outcome = JobOutcome::kPrinted;
  // The files that hold the job's documents, for a destination that writes files; in the
  // order written.
  std::vector<std::string> files;
  // The number that the print server gave the job; 0 for none (no job was made, or the
  // destination is no print server).
  int job_id = 0;
  // What the print server said of the job when the watch of it ended: its state and, in
  // brackets, its message or reasons ("completed", "processing (Printing page 1)"); empty
  // for none.
  std::string state;
};

}  // namespace lentar::platform
