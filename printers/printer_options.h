// The settings of the printers that the LENTAR_* environment variables and the printer setup
// dialog give.
#pragma once

#include <string>

#include "config/configuration.h"
#include "paper/paper.h"
#include "platform/page_setup.h"
#include "platform/printer_dialog.h"
#include "printers/printer_settings.h"

namespace lentar::backends::trace {
struct TraceDevice;
}  // namespace lentar::backends::trace

namespace lentar::printers {

// LENTAR_DPI, a whole number of pixels per inch from 50 to 100 000, else `default_dpi`.
// Throws platform::PrinterError for another value.
int DpiFrom(const EnvironmentLookup& lookup, int default_dpi);

// The trace printer's resolution (LENTAR_DPI) and portrait page (LENTAR_PAGE, WxH pixels;
// A4 at the resolution by default).
backends::trace::TraceDevice TraceDeviceFrom(const EnvironmentLookup& lookup);

// The size of the paper that `paper` names (a4, letter, a PWG media name). Throws
// platform::PrinterError, saying where it was named, for a name of no paper.
paper::PaperSize SizeOfNamedPaper(const config::Setting& paper);

// The paper the dialog chose, else LENTAR_PAPER or the configuration's paper: a4 (the
// default), letter, or any paper by its self-describing PWG media name ("iso_a5_148x210mm",
// "na_legal_8.5x14in", sides of up to 200 inches), printable inside the configuration's
// pdf-margins (a quarter of an inch on every side by default), at LENTAR_DPI or
// `default_dpi`. Throws platform::PrinterError for another name, or for margins that leave
// nothing printable.
platform::PageSetup PageSetupFrom(const PrinterSettings& settings,
                                  const platform::PrinterSelection* chosen, int default_dpi);

}  // namespace lentar::printers
