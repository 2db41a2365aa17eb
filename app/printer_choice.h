// Makes the printer object that the job prints on, from the LENTAR_* environment variables.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/printer.h"
#include "platform/printer_dialog.h"

namespace lentar {

// Looks up an environment variable; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The printer `chosen` in the printer setup dialog, or when that is null the one that
// LENTAR_PRINTER names: trace:FILE (trace:- for standard output) with LENTAR_DPI and
// LENTAR_PAGE; pdf:DIR, one PDF per document named after the spool file, at LENTAR_DPI
// (600) on LENTAR_PAPER (a4 or letter); png:DIR, one image per page, likewise at 150 dpi;
// cups:QUEUE, one CUPS job per document on the destination's default paper; on Windows gdi
// (the system's default printer) and gdi:NAME instead of pdf, png and cups. Unset means the
// system's default printer: on Windows its default printer; elsewhere the CUPS default
// destination when a print server answers and has one, else pdf:$HOME/PDF, the directory
// made when missing, with one line on standard error that says so and names the first file.
// Throws platform::PrinterError for a value it does not know or cannot use.
std::unique_ptr<platform::Printer> ChoosePrinter(const EnvironmentLookup& lookup,
                                                 const std::string& spool_path,
                                                 const platform::PrinterSelection* chosen);

}  // namespace lentar
