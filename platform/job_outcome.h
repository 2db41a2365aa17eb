// What became of a print job at its destination, as its printer and sinks learnt it: the
// news of the job's end that the user is told, and the record of the job that the
// archive's journal keeps.
#pragma once

#include <string>
#include <vector>

namespace lentar::platform {

// What Printer::Outcome and DocumentSink::Outcome tell of the job, after EndJob, and as far
// as the destination got after a failure.
struct JobOutcome {
  enum class State {
    // Delivered: printed, queued or written without a sign of trouble.
    kPrinted,
    // Accepted by a print queue that is stopped (paused by hand, out of paper, its device
    // failed): the job waits in it, and prints when the queue is started again. The job
    // counts as delivered.
    kWaitingInStoppedQueue,
    // Not delivered, for the reason that the job's error gives; the record of a job says so,
    // a destination does not.
    kFailed,
    // Handed to a print queue whose server could not be asked what became of it before the
    // watch of the job ended (it went away, a restart): the job may still print, or may have
    // failed. It does not count as delivered: the spool file is kept, and the user is told
    // to look before printing it again.
    kNotConfirmed,
  };

  State state = State::kPrinted;
  // The print queue that took the job, once the job was made in it; empty for a printer of
  // no queue.
  std::string queue;
  // The destination's id of the job; 0 for none (no job was made, or the destination
  // keeps no jobs).
  int job_id = 0;
  // What the destination said of the job when the watch of it ended: its state and, in
  // brackets, its message or reasons ("completed", "processing (Printing page 1)"); empty
  // for none.
  std::string job_state;
  // Why the queue is stopped: its state message and the keywords of its state reasons
  // (media-empty, paused...), for a job waiting in a stopped queue.
  std::string queue_message;
  std::vector<std::string> queue_reasons;
  // The files that the job's documents were written into, in their order, for a
  // destination that writes files.
  std::vector<std::string> files;
};

}  // namespace lentar::platform
