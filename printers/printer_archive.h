// The configuration's archive: a PDF copy of every document printed, so that an office keeps
// a searchable copy of every report.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "config/configuration.h"
#include "platform/document_sink.h"
#include "platform/printer.h"
#include "printers/printer_settings.h"

namespace lentar::printers {

// `sink`, a PDF printer's, also writing every document into the archive as BASE.pdf,
// BASE-2.pdf... after `base_name`; `sink` itself without an archive.
std::unique_ptr<platform::DocumentSink> Archived(const PrinterSettings& settings,
                                                 const std::string& base_name,
                                                 std::unique_ptr<platform::DocumentSink> sink);

// Makes a PDF printer that writes into the sink given.
using PdfPrinterMaker =
    std::function<std::unique_ptr<platform::Printer>(std::unique_ptr<platform::DocumentSink>)>;

// `printer`, whose output is no PDF, also drawing every document as a PDF into the archive,
// named likewise, on the printer that `make_pdf_printer` makes; `printer` itself without an
// archive.
std::unique_ptr<platform::Printer> Archived(const PrinterSettings& settings,
                                            const std::string& base_name,
                                            std::unique_ptr<platform::Printer> printer,
                                            const PdfPrinterMaker& make_pdf_printer);

}  // namespace lentar::printers
