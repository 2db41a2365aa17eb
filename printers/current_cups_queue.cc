/*
 * Takes a configured printer name apart for its queue, and asks CUPS only when no printer is named
 * at all.
 */
#include "printers/current_cups_queue.h"

#include "backends/cups/cups_destination.h"
#include "printers/printer_kinds.h"

namespace lentar::printers {

std::string CurrentCupsQueue(const PrinterSettings& settings) {
  if (const auto named = settings.Find("LENTAR_PRINTER", config::kPrinter)) {
    const PrinterName name = ParsePrinterName(named->value);
    const bool queue = name.kind != nullptr && name.kind->target == PrinterKind::Target::kQueue;
    return queue ? name.target : "";
  }
  // The reason is dropped: without a default queue the answer is just empty.
  platform::PrinterFailure why;
  return backends::cups::FindDefaultCupsQueue(why).value_or("");
}

}  // namespace lentar::printers
