// Where a print job went, as its printer learnt it when the job ended.
#pragma once

#include <string>
#include <vector>

namespace lentar::platform {

// What Printer::EndJob and DocumentSink::EndJob found at the job's destination.
struct JobOutcome {
  enum class State {
    kDelivered,  // printed, queued or written without a sign of trouble
    // Accepted by a print queue that is stopped (paused by hand, out of paper, its device
    // failed): the job waits in it, and prints when the queue is started again.
    kWaitingInStoppedQueue,
  };

  State state = State::kDelivered;
  std::string queue;  // the print queue that took the job; empty for a printer of no queue
  int job_id = 0;     // the queue's number of the job; 0 without one
  // Why the queue is stopped: its state message and the keywords of its state reasons
  // (media-empty, paused...), for a job waiting in a stopped queue.
  std::string queue_message;
  std::vector<std::string> queue_reasons;
  // The files that the job's documents were written into, in their order, for a printer
  // that writes files.
  std::vector<std::string> files;
};

}  // namespace lentar::platform
