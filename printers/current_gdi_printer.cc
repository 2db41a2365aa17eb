/*
 * Gives the target of the printer named in the settings, or an empty string unless its kind takes
 * an optional name.
 */
#include "printers/current_gdi_printer.h"

#include "printers/printer_kinds.h"

namespace lentar::printers {

std::string CurrentGdiPrinter(const PrinterSettings& settings) {
  const auto named = settings.Find("LENTAR_PRINTER", config::kPrinter);
  if (!named)
    return "";
  const PrinterName name = ParsePrinterName(named->value);
  // The null test guards the read of `target`.
  const bool system_printer =
      name.kind != nullptr && name.kind->target == PrinterKind::Target::kOptionalName;
  return system_printer ? name.target : "";
}

}  // namespace lentar::printers
