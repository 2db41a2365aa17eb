#include "printers/printer_choice.h"

#include <optional>

#include "printers/printer_kinds.h"

namespace lentar::printers {
std::unique_ptr<platform::Printer> ChoosePrinter(const PrinterSettings& settings,
                                                 const std::string& spool_path,
                                                 const platform::PrinterSelection* chosen) {
  const PrinterRequest request{settings, spool_path, chosen};
  const auto named = chosen != nullptr ? std::optional(config::Setting{chosen->printer, ""})
                                       : settings.Find("LENTAR_PRINTER", config::kPrinter);
  std::unique_ptr<platform::Printer> printer;
  if (!named) {
    printer = MakeDefaultPrinter(request);
  } else {
    const PrinterName name = ParsePrinterName(named->value);
    if (name.kind == nullptr)
      throw platform::PrinterError(named->Described(UnknownPrinter(named->value)));
    printer = name.kind->make(TargetOf(settings, *named, *name.kind, name.target), request);
  }
  if (chosen != nullptr)
    printer->SetOrientation(chosen->orientation);
  return printer;
}

}  // namespace lentar::printers
