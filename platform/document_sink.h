// Where the bytes of each finished print document go: a file, a print queue. Printers that
// render documents themselves (to PDF) write through a sink, so that one drawing serves
// every destination.
#pragma once

#include <cstddef>

#include "platform/job_outcome.h"
#include "platform/printer.h"

namespace lentar::platform {

class DocumentSink {
 public:
  virtual ~DocumentSink() = default;

  // A document begins. Throws PrinterError when the destination cannot take one.
  virtual void BeginDocument() = 0;
  // The next bytes of the current document. Throws PrinterError when they cannot be kept.
  virtual void Write(const unsigned char* data, std::size_t size) = 0;
  // A page of the current document is complete; the printers that lay out their own pages
  // say so, for a sink that keeps a record of the job.
  virtual void EndPage() {}
  // The current document is complete: it is delivered under its final name or to its
  // queue. Throws PrinterError when it cannot be.
  virtual void EndDocument() = 0;
  // The current document cannot be completed: whatever was written of it is discarded, and
  // nothing half-written is left under a final name.
  virtual void AbortDocument() noexcept = 0;

  // A copy of the report begins, the `number`-th of `copies` (Printer::BeginCopy).
  virtual void BeginCopy(int number, int copies) {
    static_cast<void>(number);
    static_cast<void>(copies);
  }
  // The documents delivered since the previous EndCopy (or since the job began) are one copy
  // of the report (Printer::EndCopy).
  virtual void EndCopy() {}
  // The print job ends: its documents have all been delivered or discarded (Printer::EndJob).
  // A destination that collects a job's documents delivers the job now. Throws PrinterError
  // when it cannot, or when it discarded a document of the job.
  virtual void EndJob() {}

  // What became of the job so far (Printer::Outcome): after EndJob, what the destination
  // made of it; after a failure, as far as it got (the print server's job and what the
  // server said of it).
  virtual JobOutcome Outcome() const { return {}; }
  // Takes back the job that EndJob delivered, as far as the destination still can: a print
  // queue cancels it unless it has printed it; documents delivered as files stay. For a job
  // whose record cannot be kept, which must fail as a whole.
  virtual void WithdrawJob() noexcept {}
};

// Completes the current document of `sink`; when it cannot be delivered, whatever was
// written of it is discarded and the PrinterError passes on.
inline void DeliverDocument(DocumentSink& sink) {
  try {
    sink.EndDocument();
  } catch (const PrinterError&) {
    sink.AbortDocument();
    throw;
  }
}

}  // namespace lentar::platform
