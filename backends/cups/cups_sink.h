// Delivers every print document as one job to a CUPS queue, streamed as PDF.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/document_sink.h"

namespace lentar::backends::cups {

class CupsSink final : public platform::DocumentSink {
 public:
  using Options = std::vector<std::pair<std::string, std::string>>;

  // Jobs go to `queue`, named `job_name`, asking for the paper `media` (a PWG media name;
  // empty leaves the queue's default) and with the options `options` (name and value, as
  // lp's -o takes them). Nothing is sent before the first document.
  CupsSink(std::string queue, std::string media, std::string job_name, Options options = {});
  ~CupsSink() override;
  CupsSink(const CupsSink&) = delete;
  CupsSink& operator=(const CupsSink&) = delete;

  // Creates the job. Throws PrinterError when the server does not answer or the queue
  // refuses the job.
  void BeginDocument() override;
  // Streams the bytes to the job. Throws PrinterError when the connection fails.
  void Write(const unsigned char* data, std::size_t size) override;
  // Completes the submission and waits, for a few seconds at most, for the outcome. Returns
  // when the job has completed or is still queued or printing without any sign of trouble.
  // Throws PrinterError, after cancelling the job, when the queue stopped, aborted, cancelled
  // or held it on an error, or refused the document.
  void EndDocument() override;
  // Cancels the current job, so that no part of the document prints.
  void AbortDocument() noexcept override;

 private:
  struct Session;

  [[noreturn]] void Fail(const std::string& reason);
  void WaitForOutcome();

  std::string queue_;
  std::string media_;
  std::string job_name_;
  Options options_;
  std::unique_ptr<Session> session_;
  int job_id_ = 0;  // the job of the current document; 0 between documents
};

}  // namespace lentar::backends::cups
