#include "backends/cups/cups_sink.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "backends/cups/cups_connection.h"
#include "backends/cups/handed_job.h"
#include "platform/printer.h"
#include "system/posix/termination_handler.h"

namespace lentar::backends::cups {
namespace {

using namespace std::chrono_literals;

// How long EndJob watches a closed job. A queue whose device fails aborts, holds or stops
// the job within milliseconds of its backend's failure, and a local queue completes a job in
// about as long; a job that a network printer is still printing after this time is taken as
// accepted, so that a working printer costs each job this much at most.
constexpr auto kOutcomeWait = 3s;
// How long it watches at most while the queue is still reaching the job's device (a network
// printer being connected to, or woken up): until it is reached, the job may still fail.
constexpr auto kDeviceWait = 30s;
// How long an ended job is asked again for the message of its end, which CUPS may give it a
// moment after the end itself.
constexpr auto kEndMessageWait = 500ms;
// How long a server that stopped answering during the watch is asked again: a restarted
// scheduler answers within a second or two, and takes its jobs up again.
constexpr auto kServerReturnWait = 10s;
// How long a job cancelled on a termination signal is asked for its end, which a queue
// whose device is printing it reaches once the device's program has stopped.
constexpr auto kCancelWait = 1s;
constexpr auto kFirstPause = 5ms;
constexpr auto kLongestPause = 100ms;

struct IppDelete {
  void operator()(ipp_t* ipp) const { Cups().ippDelete(ipp); }
};

struct JobStatus {
  int state = 0;
  std::vector<std::string> reasons;
  // The queue's reasons that concern the job: its device's state while it prints the job.
  std::vector<std::string> device_reasons;
  std::string message;  // what the queue's backend last said about the job

  bool Has(std::string_view reason) const {
    return std::find(reasons.begin(), reasons.end(), reason) != reasons.end();
  }
  // The queue has not reached the job's device yet: it is connecting to it.
  bool ReachingDevice() const {
    return std::find(device_reasons.begin(), device_reasons.end(), "connecting-to-device") !=
           device_reasons.end();
  }
  // The state by its name, and its detail: "completed", "aborted (the message)".
  std::string Text() const {
    return std::string(Cups().ippEnumString("job-state", state)) + Detail();
  }
  // " (the message)", or the reasons when there is none; empty when there are neither.
  std::string Detail() const {
    std::string detail = message;
    if (detail.empty()) {
      for (const std::string& reason : reasons)
        detail += (detail.empty() ? "" : ", ") + reason;
    }
    return detail.empty() ? "" : " (" + detail + ")";
  }
};

// The keywords of the attribute `name` of `response`.
std::vector<std::string> Keywords(ipp_t* response, const char* name) {
  const CupsFunctions& cups = Cups();
  std::vector<std::string> keywords;
  if (ipp_attribute_t* attribute = cups.ippFindAttribute(response, name, IPP_TAG_KEYWORD)) {
    for (int i = 0; i < cups.ippGetCount(attribute); ++i)
      keywords.emplace_back(cups.ippGetString(attribute, i, nullptr));
  }
  return keywords;
}

// The state, reasons and message of the object at `uri` (a job or a queue), asked for by
// `operation` under the attribute names that begin with `prefix` ("job", "printer"), and the
// reasons of its device under `device_reasons_name` (null for none).
std::optional<JobStatus> QueryState(http_t* http, ipp_op_t operation, const char* uri_name,
                                    const char* uri, const std::string& prefix,
                                    const char* message_name,
                                    const char* device_reasons_name = nullptr) {
  const CupsFunctions& cups = Cups();
  const CupsExchange exchange(http);
  ipp_t* request = cups.ippNewRequest(operation);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uri_name, nullptr, uri);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                    cups.cupsUser());
  const std::string state_name = prefix + "-state";
  const std::string reasons_name = prefix + "-state-reasons";
  const char* const wanted[] = {state_name.c_str(), reasons_name.c_str(), message_name,
                                device_reasons_name};
  cups.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                     device_reasons_name == nullptr ? 3 : 4, nullptr, wanted);
  const std::unique_ptr<ipp_t, IppDelete> response(cups.cupsDoRequest(http, request, "/"));
  ipp_attribute_t* state =
      response ? cups.ippFindAttribute(response.get(), state_name.c_str(), IPP_TAG_ENUM) : nullptr;
  if (cups.cupsLastError() > IPP_STATUS_OK_CONFLICTING || state == nullptr)
    return std::nullopt;
  JobStatus status;
  status.state = cups.ippGetInteger(state, 0);
  status.reasons = Keywords(response.get(), reasons_name.c_str());
  if (device_reasons_name != nullptr)
    status.device_reasons = Keywords(response.get(), device_reasons_name);
  if (ipp_attribute_t* message =
          cups.ippFindAttribute(response.get(), message_name, IPP_TAG_TEXT)) {
    status.message = cups.ippGetString(message, 0, nullptr);
  }
  return status;
}

std::optional<JobStatus> QueryJob(http_t* http, int job_id) {
  char uri[HTTP_MAX_URI];
  Cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                          Cups().ippPort(), "/jobs/%d", job_id);
  return QueryState(http, IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", uri, "job",
                    "job-printer-state-message", "job-printer-state-reasons");
}

std::optional<JobStatus> QueryQueue(http_t* http, const std::string& queue) {
  char uri[HTTP_MAX_URI];
  Cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                          Cups().ippPort(), "/printers/%s", queue.c_str());
  return QueryState(http, IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", uri, "printer",
                    "printer-state-message");
}

// Whether the job of `status` waits in its queue `queue` because the queue is stopped; the
// outcome then says so, with the queue's state. The queue stops on a device failure when its
// error policy says so, or is stopped by hand, and the job then waits in it, pending or
// stopped while it was printed, until someone starts the queue again. Only the job that met
// the failure names it among its reasons: the later ones wait with none, so the queue is
// asked too.
bool WaitsInStoppedQueue(http_t* http, const std::string& queue_name, const JobStatus& status,
                         platform::JobOutcome& outcome) {
  const bool waiting = status.state == IPP_JSTATE_PENDING ||
                       status.state == IPP_JSTATE_PROCESSING || status.state == IPP_JSTATE_STOPPED;
  if (!waiting)
    return false;
  const std::optional<JobStatus> queue = QueryQueue(http, queue_name);
  if ((!queue || queue->state != IPP_PSTATE_STOPPED) && !status.Has("printer-stopped"))
    return false;
  outcome.state = platform::JobOutcome::State::kWaitingInStoppedQueue;
  if (queue) {
    outcome.job_state += ", the queue stopped" + queue->Detail();
    outcome.queue_message = queue->message;
    outcome.queue_reasons = queue->reasons;
  }
  return true;
}

// What the watch of a closed job keeps between the statuses the server tells.
struct Watch {
  std::chrono::steady_clock::time_point start;
  std::chrono::milliseconds pause;
  std::optional<std::chrono::steady_clock::time_point> ended;  // when first found ended
};

// What a status of the watched job means for the watch.
enum class Verdict { kOver, kAskAgain, kFailed };

// Judges a status of the job that the server told, and waits before the next question
// where there is one.
Verdict Judge(const JobStatus& status, Watch& watch) {
  switch (status.state) {
    case IPP_JSTATE_COMPLETED:
      return Verdict::kOver;
    case IPP_JSTATE_STOPPED:
    case IPP_JSTATE_CANCELED:
    case IPP_JSTATE_ABORTED:
      // The device's message may reach the job a moment after its end: without one, the
      // job is asked again for a while, so that the failure says why.
      if (!watch.ended)
        watch.ended = std::chrono::steady_clock::now();
      if (!status.message.empty() ||
          std::chrono::steady_clock::now() - *watch.ended >= kEndMessageWait)
        return Verdict::kFailed;
      std::this_thread::sleep_for(kFirstPause);
      return Verdict::kAskAgain;
    case IPP_JSTATE_HELD:
      // A job held until a set time or a release is the queue's way of working; one held
      // for any other reason waits for a device that failed.
      return status.Has("job-hold-until-specified") ? Verdict::kOver : Verdict::kFailed;
    default:
      break;
  }
  // A device that has not been reached yet has not taken the job: it may still fail it.
  const auto waited = std::chrono::steady_clock::now() - watch.start;
  if (waited >= kDeviceWait || (waited >= kOutcomeWait && !status.ReachingDevice()))
    return Verdict::kOver;
  std::this_thread::sleep_for(watch.pause);
  watch.pause = std::min(watch.pause * 2, std::chrono::milliseconds(kLongestPause));
  return Verdict::kAskAgain;
}

// How a failed job ended, after its id: " aborted (the message)", " held (the reasons)".
std::string EndDetail(const JobStatus& status) {
  if (status.state == IPP_JSTATE_HELD)
    return " held" + status.Detail();
  return " " + status.Text();
}

}  // namespace

struct CupsSink::Session {
  CupsConnection http;
};

struct CupsSink::SignalsWaiting {
  system::TerminationNoted deferred;
};

CupsSink::CupsSink(std::string queue, std::string media, std::string job_name, Options options,
                   std::string spool_path)
    : queue_(std::move(queue)),
      media_(std::move(media)),
      job_name_(std::move(job_name)),
      document_name_(job_name_),
      options_(std::move(options)),
      spool_path_(std::move(spool_path)) {}

void CupsSink::BeginCopy(int number, int copies) {
  document_name_ = job_name_ + " (" + std::to_string(number) + "/" + std::to_string(copies) + ")";
}

CupsSink::~CupsSink() {
  AbortDocument();
  // A job not confirmed may still print: the next job of the report takes it up.
  if (!spool_path_.empty() && outcome_.state != platform::JobOutcome::State::kNotConfirmed)
    ForgetHandedJob(spool_path_);
}

bool CupsSink::TakeUpHandedJob() {
  const std::optional<HandedJob> handed = ReadHandedJob(spool_path_);
  if (!handed)
    return false;
  // A record of another queue, or of a report written into the file since, is let go.
  if (handed->queue != queue_ || handed->spool != SpoolIdentity(spool_path_))
    return false;
  const std::optional<JobStatus> status = QueryJob(session_->http.get(), handed->job_id);
  if (!status)
    return false;
  // The killed job was still sending its documents: what CUPS has of them is not printed.
  if (status->Has("job-incoming")) {
    Cancel(handed->job_id);
    return false;
  }
  if (status->state == IPP_JSTATE_CANCELED || status->state == IPP_JSTATE_ABORTED)
    return false;
  job_id_ = handed->job_id;
  taken_up_ = true;
  return true;
}

void CupsSink::BeginDocument() {
  if (cancelled_)
    throw platform::PrinterError(CupsSubject(queue_) + ": the job was cancelled");
  StopIfTerminated();
  const CupsFunctions& cups = Cups();
  if (job_id_ == 0) {
    if (!deferred_)
      deferred_ = std::make_unique<SignalsWaiting>();
    session_ = std::make_unique<Session>(Session{ConnectToCupsFor(queue_)});
    if (!spool_path_.empty() && TakeUpHandedJob()) {
      outcome_.queue = queue_;
      outcome_.job_id = job_id_;
      return;
    }
    cups_option_t* options = nullptr;
    int option_count = 0;
    for (const auto& [name, value] : options_)
      option_count = cups.cupsAddOption(name.c_str(), value.c_str(), option_count, &options);
    if (!media_.empty())
      option_count = cups.cupsAddOption("media", media_.c_str(), option_count, &options);
    {
      const CupsExchange exchange(session_->http.get());
      job_id_ = cups.cupsCreateJob(session_->http.get(), queue_.c_str(), job_name_.c_str(),
                                   option_count, options);
    }
    cups.cupsFreeOptions(option_count, options);
    if (job_id_ == 0) {
      throw platform::PrinterError(
          LastCupsFailure(queue_, "the job was refused: ", platform::PrinterFault::kJobRefused));
    }
    outcome_.queue = queue_;
    outcome_.job_id = job_id_;
    if (!spool_path_.empty())
      RecordHandedJob(spool_path_, queue_, job_id_);
  }
  // The job taken up has its documents.
  if (taken_up_)
    return;
  const CupsExchange exchange(session_->http.get());
  // Which document is the last one is known only after it: the job is closed by EndJob.
  if (cups.cupsStartDocument(session_->http.get(), queue_.c_str(), job_id_, document_name_.c_str(),
                             CUPS_FORMAT_PDF, /*last_document=*/0) != HTTP_STATUS_CONTINUE) {
    Fail(LastCupsFailure(queue_,
                         "the document was refused: ", platform::PrinterFault::kDocumentRefused));
  }
}

void CupsSink::Write(const unsigned char* data, std::size_t size) {
  StopIfTerminated();
  if (taken_up_)
    return;
  const CupsExchange exchange(session_->http.get(), CupsExchange::Kind::kDocumentWrite);
  if (Cups().cupsWriteRequestData(session_->http.get(), reinterpret_cast<const char*>(data),
                                  size) != HTTP_STATUS_CONTINUE) {
    Fail(LastCupsFailure(queue_,
                         "sending the document failed: ", platform::PrinterFault::kUnexplained));
  }
}

void CupsSink::EndDocument() {
  StopIfTerminated();
  if (taken_up_)
    return;
  const CupsExchange exchange(session_->http.get());
  if (Cups().cupsFinishDocument(session_->http.get(), queue_.c_str()) != IPP_STATUS_OK) {
    Fail(LastCupsFailure(queue_,
                         "the document was refused: ", platform::PrinterFault::kDocumentRefused));
  }
}

void CupsSink::EndJob() {
  if (cancelled_)
    throw platform::PrinterError(CupsSubject(queue_) + ": the job was cancelled");
  if (job_id_ == 0)
    return;
  StopIfTerminated();
  if (!taken_up_)
    CloseJob();
  WaitForOutcome();
  // The job is the queue's now, also one that waits in it: only WithdrawJob cancels it.
  job_id_ = 0;
}

void CupsSink::CloseJob() {
  const CupsFunctions& cups = Cups();
  http_t* http = session_->http.get();
  // libcups closes the job as the queue can: by Close-Job, or by an empty last document.
  std::unique_ptr<cups_dest_t, DestFree> dest;
  {
    const CupsExchange exchange(http);
    dest.reset(cups.cupsGetNamedDest(http, queue_.c_str(), nullptr));
  }
  std::unique_ptr<cups_dinfo_t, DestInfoFree> info;
  if (dest) {
    const CupsExchange exchange(http);
    info.reset(cups.cupsCopyDestInfo(http, dest.get()));
  }
  ipp_status_t closed = IPP_STATUS_ERROR_INTERNAL;
  if (info) {
    const CupsExchange exchange(http);
    closed = cups.cupsCloseDestJob(http, dest.get(), info.get(), job_id_);
  }
  if (closed > IPP_STATUS_OK_CONFLICTING) {
    Fail(
        LastCupsFailure(queue_, "the job cannot be closed: ", platform::PrinterFault::kJobRefused));
  }
}

void CupsSink::WaitForOutcome() {
  Watch watch{std::chrono::steady_clock::now(), kFirstPause, std::nullopt};
  // Since when the server has not answered, and why.
  std::optional<std::chrono::steady_clock::time_point> unanswered;
  std::string silence;
  while (true) {
    if (StopIfTerminated())
      return;
    std::optional<JobStatus> status;
    if (session_)
      status = QueryJob(session_->http.get(), job_id_);
    if (!status) {
      if (AwaitServer(watch.start, unanswered, silence))
        return;
      continue;
    }
    unanswered.reset();
    outcome_.job_state = status->Text();
    if (WaitsInStoppedQueue(session_->http.get(), queue_, *status, outcome_))
      return;
    const Verdict verdict = Judge(*status, watch);
    if (verdict == Verdict::kFailed) {
      Fail({platform::PrinterFault::kJobFailed, queue_,
            CupsSubject(queue_) + ": job " + std::to_string(job_id_) + EndDetail(*status)});
    }
    if (verdict == Verdict::kOver)
      return;
  }
}

bool CupsSink::AwaitServer(std::chrono::steady_clock::time_point start,
                           std::optional<std::chrono::steady_clock::time_point>& unanswered,
                           std::string& silence) {
  // The server went away or cannot say (a scheduler restarting): only the queue can tell
  // whether the job failed, so it is asked again until it does or the watch is over.
  const auto now = std::chrono::steady_clock::now();
  if (session_) {
    silence = LastCupsFailure(queue_, "", platform::PrinterFault::kUnexplained).reason;
    silence = silence.substr(silence.find(": ") + 2);
  }
  if (!unanswered)
    unanswered = now;
  if (now - *unanswered >= kServerReturnWait || now - start >= kDeviceWait) {
    outcome_.state = platform::JobOutcome::State::kNotConfirmed;
    outcome_.job_state +=
        (outcome_.job_state.empty() ? "" : ", then ") + ("no answer (" + silence + ")");
    return true;
  }
  std::this_thread::sleep_for(kLongestPause);
  if (!Reconnect())
    session_.reset();
  return false;
}

bool CupsSink::Reconnect() noexcept {
  try {
    session_ = std::make_unique<Session>(Session{ConnectToCupsFor(queue_)});
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool CupsSink::StopIfTerminated() {
  if (!deferred_ || system::PendingTermination() == 0)
    return false;
  if (job_id_ != 0) {
    const int job_id = std::exchange(job_id_, 0);
    cancelled_ = true;
    Cancel(job_id);
    // A job that had printed before the cancel came stays printed: the job records it and
    // erases its spool file, and the signal ends the process when the sink goes.
    const auto start = std::chrono::steady_clock::now();
    while (session_ && std::chrono::steady_clock::now() - start < kCancelWait) {
      const std::optional<JobStatus> status = QueryJob(session_->http.get(), job_id);
      if (status && status->state == IPP_JSTATE_COMPLETED) {
        outcome_.job_state = status->Text();
        cancelled_ = false;
        return true;
      }
      // Cancelled: nothing of it prints, and a retry has nothing to take up.
      if (status && status->state >= IPP_JSTATE_STOPPED) {
        if (!spool_path_.empty())
          ForgetHandedJob(spool_path_);
        break;
      }
      std::this_thread::sleep_for(kLongestPause);
    }
  }
  // The process ends by the signal, the spool file kept; a job whose cancel the server did
  // not confirm keeps its record, for the next job of the report to take up.
  deferred_.reset();
  return false;
}

void CupsSink::Fail(const platform::PrinterFailure& failure) {
  AbortDocument();
  throw platform::PrinterError(failure);
}

void CupsSink::AbortDocument() noexcept {
  if (job_id_ == 0)
    return;
  cancelled_ = true;
  Cancel(std::exchange(job_id_, 0));
}

void CupsSink::WithdrawJob() noexcept {
  if (job_id_ == 0 && outcome_.job_id != 0)
    Cancel(outcome_.job_id);
}

void CupsSink::Cancel(int job_id) noexcept {
  // The connection may be in the middle of the document's request: it is dropped, and the
  // job is cancelled over a new one.
  session_.reset();
  try {
    session_ = std::make_unique<Session>(Session{ConnectToCupsFor(queue_)});
    const CupsExchange exchange(session_->http.get());
    Cups().cupsCancelJob2(session_->http.get(), queue_.c_str(), job_id, 0);
  } catch (const std::exception&) {
    // The server is gone; it ends the unfinished job itself when it sees no document come.
  }
}

}  // namespace lentar::backends::cups
