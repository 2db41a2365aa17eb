// The system's printer that a job prints on when the user chooses none: the Print dialog
// opens on it.
#pragma once

#include <string>

#include "printers/printer_settings.h"

namespace lentar::printers {

// The printer that LENTAR_PRINTER or the configuration names as gdi:NAME; empty for the
// system's default printer, also where they name a printer of another kind.
std::string CurrentGdiPrinter(const PrinterSettings& settings);

}  // namespace lentar::printers
