// Delivers the documents of a print job as one job to a CUPS queue, each streamed as PDF.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/document_sink.h"

namespace lentar::backends::cups {

class CupsSink final : public platform::DocumentSink {
 public:
  using Options = std::vector<std::pair<std::string, std::string>>;

  // The job goes to `queue`, named `job_name` (and so its documents, with their copies),
  // asking for the paper `media` (a PWG media name; empty leaves the queue's default) and
  // with the options `options` (name and value, as lp's -o takes them). Nothing is sent
  // before the first document.
  //
  // With `spool_path`, the spool file whose report the job prints, the job is recorded beside
  // it (handed_job.h) from its creation until its end, but for a job not confirmed, whose
  // record stays. A sink that finds the record of an earlier job of the same report, which a
  // killed job left, takes that job up: when CUPS still has it queued, printing or printed,
  // the documents are not sent again and EndJob watches that job; one that the killed job
  // had not sent whole is cancelled, and the report sent anew.
  CupsSink(std::string queue, std::string media, std::string job_name, Options options = {},
           std::string spool_path = "");
  ~CupsSink() override;
  CupsSink(const CupsSink&) = delete;
  CupsSink& operator=(const CupsSink&) = delete;

  // Adds a document to the job, creating the job with the first one. The queue holds the
  // job until it ends (EndJob). Throws PrinterError when the server does not answer, the
  // queue refuses the job or the document, or the job was cancelled.
  //
  // From the job's creation on, a termination signal (SIGTERM, SIGINT, SIGHUP) no longer
  // ends the process at once: it is noted (system::TerminationNoted), and the sink cancels
  // the job at its next step and then lets the signal end the process, the spool file never
  // erased; a job found printed by then is let be, its end recorded by the job, and the
  // signal ends the process once the sink goes.
  void BeginDocument() override;
  // Streams the bytes to the document. Throws PrinterError when the connection fails.
  void Write(const unsigned char* data, std::size_t size) override;
  // The documents that follow are named after the job and the copy: "UCTY (2/3)".
  void BeginCopy(int number, int copies) override;
  // Completes the document's submission. Throws PrinterError when the queue refuses it.
  void EndDocument() override;
  // Cancels the job, so that none of its documents prints; the sink takes no more.
  void AbortDocument() noexcept override;
  // Closes the job, so that the queue prints its documents, and watches it for a few seconds
  // at most, longer while the queue is still reaching its device. Returns when the job has
  // completed or is still queued or printing without any sign of trouble, and at once for a
  // job without documents. A job that waits in a stopped queue (stopped before the job
  // came, or by the job's device failing) is left there to print when the queue is started
  // again: the outcome says so, with the queue's state message and reasons. A server that
  // stops answering during the watch (a restart) is asked again until it answers; a job
  // whose end cannot be learnt so within the watch is not confirmed (the outcome says so and
  // why): it may still print. Throws PrinterError, after cancelling the job, when the queue
  // aborted, cancelled or held it on an error or refused to close it, and when the job was
  // cancelled before.
  void EndJob() override;
  // The queue and the job's number on the server, once the job is made, and what the server
  // said of it when the watch ended: also of a job that failed.
  platform::JobOutcome Outcome() const override { return outcome_; }
  // Cancels the job that EndJob closed; a job that has printed stays printed.
  void WithdrawJob() noexcept override;

 private:
  struct Session;
  struct SignalsWaiting;

  [[noreturn]] void Fail(const platform::PrinterFailure& failure);
  void CloseJob();
  // Watches the closed job until CUPS tells its end, or the watch's bounds are over.
  void WaitForOutcome();
  // A question of the watch that the server did not answer (`unanswered` since when, and
  // `silence` why): true when the watch is over, the job's end not confirmed.
  bool AwaitServer(std::chrono::steady_clock::time_point start,
                   std::optional<std::chrono::steady_clock::time_point>& unanswered,
                   std::string& silence);
  // On a termination signal noted: cancels the job, and ends the process by the signal,
  // unless the job has printed already, which it returns true for; false without a signal.
  bool StopIfTerminated();
  // Connects anew to the server, which dropped the connection; false when it cannot.
  bool Reconnect() noexcept;
  // Takes up the job of the record beside the spool file, where it is one of this report
  // that CUPS has whole; true when it does. Cancels one that CUPS has only part of.
  bool TakeUpHandedJob();
  // Cancels the job `job_id` over a connection of its own.
  void Cancel(int job_id) noexcept;

  std::string queue_;
  std::string media_;
  std::string job_name_;
  std::string document_name_;  // of the documents of the copy; the job's without copies
  Options options_;
  std::string spool_path_;
  bool taken_up_ = false;  // the job is a killed job's, whose documents CUPS has
  std::unique_ptr<Session> session_;
  int job_id_ = 0;          // the job being sent; 0 before the first document and at its end
  bool cancelled_ = false;  // the job was cancelled
  platform::JobOutcome outcome_;
  // A termination signal waits, while the job is the server's, until its end is consistent.
  std::unique_ptr<SignalsWaiting> deferred_;
};

}  // namespace lentar::backends::cups
