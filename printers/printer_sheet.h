// The sheets that the printers print the report on, as the preview lays the report out.
#pragma once

#include <string>

#include "platform/page_setup.h"
#include "platform/report_preview.h"
#include "printers/printer_kinds.h"

namespace lentar::printers {

// The sheet of a printer that lays out its pages on `setup` (the PDF, PNG and CUPS printers),
// made for `request`, whose report goes to `destination`; every page printed, until
// WithPagesOfKind gives it the pages of its kind.
platform::PrinterSheet SheetOf(const PrinterRequest& request, const platform::PageSetup& setup,
                               std::string destination);

}  // namespace lentar::printers
