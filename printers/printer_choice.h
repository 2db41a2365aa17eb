// Makes the printer object that the job prints on, from the LENTAR_* environment variables
// and the configuration files.
#pragma once

#include <memory>
#include <string>

#include "platform/printer.h"
#include "platform/printer_dialog.h"
#include "platform/report_preview.h"
#include "printers/printer_settings.h"

namespace lentar::printers {

// The printer `chosen` in the printer setup dialog, or when that is null the one that
// LENTAR_PRINTER, else the configuration's printer, names as KIND:TARGET, KIND one of the
// system's PrinterKinds (printers/printer_kinds.h); unset means the system's default printer.
// A target that a configuration file names as a path is absolute or begins with "~/". Throws
// platform::PrinterError for a value it does not know or cannot use.
std::unique_ptr<platform::Printer> ChoosePrinter(const PrinterSettings& settings,
                                                 const std::string& spool_path,
                                                 const platform::PrinterSelection* chosen);

// The sheet that the printer ChoosePrinter makes prints the report on, for the preview: its
// paper, printable area and resolution, the orientation and pages chosen in the dialog, and
// where the report goes. Throws platform::PrinterError as ChoosePrinter does, and for a
// printer that has no preview.
platform::PrinterSheet ChosenPrinterSheet(const PrinterSettings& settings,
                                          const std::string& spool_path,
                                          const platform::PrinterSelection* chosen);

}  // namespace lentar::printers
