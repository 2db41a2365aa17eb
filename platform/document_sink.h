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
  // The current document is complete: it is delivered under its final name or to its
  // queue. Throws PrinterError when it cannot be.
  virtual void EndDocument() = 0;
  // The current document cannot be completed: whatever was written of it is discarded, and
  // nothing half-written is left under a final name.
  virtual void AbortDocument() noexcept = 0;

  // The documents delivered since the previous EndCopy (or since the job began) are one copy
  // of the report (Printer::EndCopy).
  virtual void EndCopy() {}
  // The print job ends: its documents have all been delivered or discarded (Printer::EndJob).
  // A destination that collects a job's documents delivers the job now. Returns where the
  // job went; throws PrinterError when it cannot be delivered, or when the destination
  // discarded a document of the job.
  virtual JobOutcome EndJob() { return {}; }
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
