// The CUPS queue that a job prints on when the user chooses none: the printer setup dialog
// opens on it.
#pragma once

#include <string>

#include "printers/printer_settings.h"

namespace lentar::printers {

// The queue that LENTAR_PRINTER or the configuration names as cups:QUEUE, else, when they
// name no printer, the CUPS default destination; empty when the job would print on no CUPS
// queue.
std::string CurrentCupsQueue(const PrinterSettings& settings);

}  // namespace lentar::printers
