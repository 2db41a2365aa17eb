// The configuration's archive: a PDF copy of every report printed, and the journal of the
// jobs, so that an office keeps a record of what it printed that an auditor can check.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/document_sink.h"
#include "platform/printer.h"
#include "printers/printer_kinds.h"

namespace lentar::printers {

// `sink`, a PDF printer's, also keeping the job's record in the archive (ArchivedSink), the
// job printed on `destination` (the printer's name, "cups:QUEUE"); `sink` itself without an
// archive.
std::unique_ptr<platform::DocumentSink> Archived(const PrinterRequest& request,
                                                 const std::string& destination,
                                                 std::unique_ptr<platform::DocumentSink> sink);

// With an archive, the line of a job that failed before it reached its printer (a queue
// that is not there, a print server that is down): `destination` the printer as it was
// named, `failure` why. What keeps the line from being written leaves the job's failure
// as it is. Nothing on a system without the archive (Windows).
void JournalUnprinted(const PrinterRequest& request, const std::string& destination,
                      const platform::PrinterFailure& failure) noexcept;

// Makes a PDF printer that writes into the sink given.
using PdfPrinterMaker =
    std::function<std::unique_ptr<platform::Printer>(std::unique_ptr<platform::DocumentSink>)>;

// `printer`, whose output is no PDF, also drawing every document as a PDF for the archive,
// on the printer that `make_pdf_printer` makes; `printer` itself without an archive.
std::unique_ptr<platform::Printer> Archived(const PrinterRequest& request,
                                            const std::string& destination,
                                            std::unique_ptr<platform::Printer> printer,
                                            const PdfPrinterMaker& make_pdf_printer);

}  // namespace lentar::printers
