// The news of a print job's end, told to the user: on standard error, and at a desktop as a
// notification.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/forwarding_printer.h"
#include "platform/printer.h"
#include "printers/printer_settings.h"

namespace lentar::printers {

// Forwards everything to `printer`, counting the pages of the report's first copy and the
// copies, and tells the job's end where it is news, once, in the language of the settings'
// catalogue: the PDF files of a job that found no printer (`no_printer` the reason); a
// report left waiting in a stopped queue, and why the queue is stopped; with notify = all
// in the configuration, also every report sent to a queue, with its pages and copies. A job
// whose end is an error tells nothing: the error is reported.
class AnnouncingPrinter final : public platform::ForwardingPrinter {
 public:
  AnnouncingPrinter(std::unique_ptr<platform::Printer> printer, const PrinterSettings& settings,
                    std::string report, std::optional<platform::PrinterFailure> no_printer = {});

  void BeginDoc() override;
  void NewPage() override;
  void EndCopy() override;
  // The printer's job is ended, then its outcome told where it is news.
  void EndJob() override;

 private:
  const platform::Catalogue& catalogue_;
  Announce announce_;
  bool every_job_;  // notify = all
  std::string report_;
  std::optional<platform::PrinterFailure> no_printer_;
  int pages_ = 0;            // of the first copy
  int copies_ = 0;           // ended
  bool copy_begun_ = false;  // a document of the copy after them has begun
};

}  // namespace lentar::printers
