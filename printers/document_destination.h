// Where a PDF that exists already goes as it is: a CUPS queue or a directory of PDF files,
// for a report printed again from the archive.
#pragma once

#include <memory>
#include <string>

#include "config/configuration.h"
#include "platform/document_sink.h"
#include "printers/printer_settings.h"

namespace lentar::printers {

struct DocumentDestination {
  std::unique_ptr<platform::DocumentSink> sink;
  std::string name;  // the printer's name for the record: "cups:QUEUE", "pdf:DIR" in full
};

// The sink of the printer `named`, cups:QUEUE (one CUPS job named `report`, with the
// queue's paper and its user's and own options, as the agent's jobs have them) or pdf:DIR
// (files named after `report`, never replacing one). Throws platform::PrinterError for
// another printer, or one that cannot be used.
DocumentDestination PdfDestination(const PrinterSettings& settings, const config::Setting& named,
                                   const std::string& report);

}  // namespace lentar::printers
