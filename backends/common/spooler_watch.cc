#include "backends/common/spooler_watch.h"

#include <algorithm>

#include "platform/printer.h"

namespace lentar::backends::common {
namespace {

using namespace std::chrono_literals;
using State = SpooledJobStatus::State;

constexpr auto kFirstPause = 5ms;
constexpr auto kLongestPause = 100ms;

// The keyword of the reason for which a job waits stopped, as a CUPS queue names it; empty
// for a job that does not wait, or for an error, which the status text tells.
const char* StoppedReason(State state) {
  switch (state) {
    case State::kPaperOut:
      return "media-empty";
    case State::kOffline:
      return "offline";
    case State::kPaused:
      return "paused";
    default:
      return "";
  }
}

bool Stopped(State state) {
  return state == State::kError || state == State::kPaperOut || state == State::kOffline ||
         state == State::kPaused;
}

// What the spooler said of the job when the watch of it ended.
std::string StateText(const SpooledJobStatus& status) {
  std::string text;
  switch (status.state) {
    case State::kOnItsWay:
      text = "spooling";
      break;
    case State::kPrinted:
      text = "printed";
      break;
    case State::kDeleted:
      text = "deleted";
      break;
    case State::kError:
      text = "error";
      break;
    case State::kPaperOut:
      text = "paper out";
      break;
    case State::kOffline:
      text = "offline";
      break;
    case State::kPaused:
      text = "paused";
      break;
    case State::kUnreadable:
      return "not told by the spooler";
  }
  if (!status.text.empty())
    text.append(" (").append(status.text).append(")");
  return text;
}

}  // namespace

platform::JobOutcome FollowSpooledJobs(Spooler& spooler, const std::string& printer,
                                       const std::vector<int>& job_ids,
                                       std::chrono::milliseconds bound) {
  platform::JobOutcome outcome;
  outcome.queue = printer;
  std::chrono::milliseconds waited{0};
  std::chrono::milliseconds pause = kFirstPause;
  for (const int job_id : job_ids) {
    outcome.job_id = job_id;
    SpooledJobStatus status = spooler.Status(job_id);
    while (status.state == State::kOnItsWay && waited < bound) {
      const auto next = std::min(pause, bound - waited);
      spooler.Pause(next);
      waited += next;
      pause = std::min(pause * 2, std::chrono::milliseconds(kLongestPause));
      status = spooler.Status(job_id);
    }
    outcome.job_state = StateText(status);
    if (status.state == State::kDeleted) {
      throw platform::PrinterError({platform::PrinterFault::kJobFailed, printer,
                                    printer + ": job " + std::to_string(job_id) + " " +
                                        outcome.job_state +
                                        " by the spooler before it was printed"});
    }
    if (Stopped(status.state)) {
      // The jobs after it wait behind it in the same queue.
      outcome.state = platform::JobOutcome::State::kWaitingInStoppedQueue;
      outcome.queue_message = status.text;
      if (const std::string reason = StoppedReason(status.state); !reason.empty())
        outcome.queue_reasons.push_back(reason);
      return outcome;
    }
    // A job still on its way when the bound has passed is taken as printed, as those after it.
    if (status.state == State::kOnItsWay)
      return outcome;
  }
  return outcome;
}

}  // namespace lentar::backends::common
