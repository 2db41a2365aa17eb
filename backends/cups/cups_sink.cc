#include "backends/cups/cups_sink.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "backends/cups/cups_connection.h"
#include "platform/printer.h"

namespace lentar::backends::cups {
namespace {

using namespace std::chrono_literals;

// How long EndDocument watches a submitted job. A queue whose device fails aborts, holds or
// stops the job within milliseconds of its backend's failure, and a local queue completes a
// job in about as long; a job that a network printer is still printing after this time is
// taken as accepted, so that a working printer costs each document this much at most.
constexpr auto kOutcomeWait = 3s;
constexpr auto kFirstPause = 5ms;
constexpr auto kLongestPause = 100ms;

struct IppDelete {
  void operator()(ipp_t* ipp) const { Cups().ippDelete(ipp); }
};

struct JobStatus {
  int state = 0;
  std::vector<std::string> reasons;
  std::string message;  // what the queue's backend last said about the job

  bool Has(std::string_view reason) const {
    return std::find(reasons.begin(), reasons.end(), reason) != reasons.end();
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

// The state, reasons and message of the object at `uri` (a job or a queue), asked for by
// `operation` under the attribute names that begin with `prefix` ("job", "printer").
std::optional<JobStatus> QueryState(http_t* http, ipp_op_t operation, const char* uri_name,
                                    const char* uri, const std::string& prefix,
                                    const char* message_name) {
  const CupsFunctions& cups = Cups();
  const CupsExchange exchange(http);
  ipp_t* request = cups.ippNewRequest(operation);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uri_name, nullptr, uri);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                    cups.cupsUser());
  const std::string state_name = prefix + "-state";
  const std::string reasons_name = prefix + "-state-reasons";
  const char* const wanted[] = {state_name.c_str(), reasons_name.c_str(), message_name};
  cups.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                     std::size(wanted), nullptr, wanted);
  const std::unique_ptr<ipp_t, IppDelete> response(cups.cupsDoRequest(http, request, "/"));
  ipp_attribute_t* state =
      response ? cups.ippFindAttribute(response.get(), state_name.c_str(), IPP_TAG_ENUM) : nullptr;
  if (cups.cupsLastError() > IPP_STATUS_OK_CONFLICTING || state == nullptr)
    return std::nullopt;
  JobStatus status;
  status.state = cups.ippGetInteger(state, 0);
  if (ipp_attribute_t* reasons =
          cups.ippFindAttribute(response.get(), reasons_name.c_str(), IPP_TAG_KEYWORD)) {
    for (int i = 0; i < cups.ippGetCount(reasons); ++i)
      status.reasons.emplace_back(cups.ippGetString(reasons, i, nullptr));
  }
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
                    "job-printer-state-message");
}

std::optional<JobStatus> QueryQueue(http_t* http, const std::string& queue) {
  char uri[HTTP_MAX_URI];
  Cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                          Cups().ippPort(), "/printers/%s", queue.c_str());
  return QueryState(http, IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", uri, "printer",
                    "printer-state-message");
}

}  // namespace

struct CupsSink::Session {
  CupsConnection http;
};

CupsSink::CupsSink(std::string queue, std::string media, std::string job_name, Options options)
    : queue_(std::move(queue)),
      media_(std::move(media)),
      job_name_(std::move(job_name)),
      options_(std::move(options)) {}

CupsSink::~CupsSink() {
  AbortDocument();
}

void CupsSink::BeginDocument() {
  if (!session_)
    session_ = std::make_unique<Session>(Session{ConnectToCupsFor(queue_)});
  const CupsFunctions& cups = Cups();
  http_t* http = session_->http.get();
  cups_option_t* options = nullptr;
  int option_count = 0;
  for (const auto& [name, value] : options_)
    option_count = cups.cupsAddOption(name.c_str(), value.c_str(), option_count, &options);
  if (!media_.empty())
    option_count = cups.cupsAddOption("media", media_.c_str(), option_count, &options);
  {
    const CupsExchange exchange(http);
    job_id_ = cups.cupsCreateJob(http, queue_.c_str(), job_name_.c_str(), option_count, options);
  }
  cups.cupsFreeOptions(option_count, options);
  if (job_id_ == 0)
    throw platform::PrinterError(CupsSubject(queue_) + ": the job was refused: " + LastCupsError());
  const CupsExchange exchange(http);
  if (cups.cupsStartDocument(http, queue_.c_str(), job_id_, job_name_.c_str(), CUPS_FORMAT_PDF,
                             /*last_document=*/1) != HTTP_STATUS_CONTINUE) {
    Fail("the document was refused: " + LastCupsError());
  }
}

void CupsSink::Write(const unsigned char* data, std::size_t size) {
  const CupsExchange exchange(session_->http.get(), CupsExchange::Kind::kDocumentWrite);
  if (Cups().cupsWriteRequestData(session_->http.get(), reinterpret_cast<const char*>(data),
                                  size) != HTTP_STATUS_CONTINUE) {
    Fail("sending the document failed: " + LastCupsError());
  }
}

void CupsSink::EndDocument() {
  {
    const CupsExchange exchange(session_->http.get());
    if (Cups().cupsFinishDocument(session_->http.get(), queue_.c_str()) != IPP_STATUS_OK)
      Fail("the document was refused: " + LastCupsError());
  }
  WaitForOutcome();
  job_id_ = 0;
}

void CupsSink::WaitForOutcome() {
  const std::string job = "job " + std::to_string(job_id_);
  const auto deadline = std::chrono::steady_clock::now() + kOutcomeWait;
  std::chrono::milliseconds pause = kFirstPause;
  while (true) {
    const std::optional<JobStatus> status = QueryJob(session_->http.get(), job_id_);
    if (!status)
      Fail("the state of " + job + " cannot be read: " + LastCupsError());
    switch (status->state) {
      case IPP_JSTATE_COMPLETED:
        return;
      case IPP_JSTATE_STOPPED:
      case IPP_JSTATE_CANCELED:
      case IPP_JSTATE_ABORTED:
        Fail(job + " " + Cups().ippEnumString("job-state", status->state) + status->Detail());
      case IPP_JSTATE_HELD:
        // A job held until a set time or a release is the queue's way of working; one held
        // for any other reason waits for a device that failed.
        if (!status->Has("job-hold-until-specified"))
          Fail(job + " held" + status->Detail());
        return;
      default: {
        // The queue stops on a device failure when its error policy says so, or is stopped
        // by hand, and the job then waits in it until someone restarts the queue. Only the
        // job that met the failure names it among its reasons: the later ones wait with
        // none, so the queue is asked too.
        if (status->Has("printer-stopped"))
          Fail(job + " waits in a stopped queue" + status->Detail());
        const std::optional<JobStatus> queue = QueryQueue(session_->http.get(), queue_);
        if (queue && queue->state == IPP_PSTATE_STOPPED)
          Fail(job + " waits in a stopped queue" + queue->Detail());
        break;
      }
    }
    if (std::chrono::steady_clock::now() >= deadline)
      return;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(kLongestPause));
  }
}

void CupsSink::Fail(const std::string& reason) {
  AbortDocument();
  throw platform::PrinterError(CupsSubject(queue_) + ": " + reason);
}

void CupsSink::AbortDocument() noexcept {
  if (job_id_ == 0)
    return;
  const int job_id = std::exchange(job_id_, 0);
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
