#include "printers/printer_choice.h"

#include <optional>

#include "printers/printer_archive.h"
#include "printers/printer_kinds.h"

namespace lentar::printers {
namespace {

// The printer that `chosen`, else LENTAR_PRINTER or the configuration, names, with its kind
// and its target as the printer takes it (TargetOf); nullopt for the system's default
// printer. Throws platform::PrinterError for a name of no kind.
std::optional<PrinterName> FindNamedPrinter(const PrinterSettings& settings,
                                            const platform::PrinterSelection* chosen) {
  // The empty origin marks a name from no configuration file, so TargetOf leaves the dialog's
  // target as it is.
  const auto named = chosen != nullptr ? std::optional(config::Setting{chosen->printer, ""})
                                       : settings.Find("LENTAR_PRINTER", config::kPrinter);
  if (!named)
    return std::nullopt;
  const PrinterName name = ParsePrinterName(named->value);
  if (name.kind == nullptr)
    throw platform::PrinterError(named->Described(UnknownPrinter(named->value)));
  return PrinterName{name.kind, TargetOf(settings, *named, *name.kind, name.target)};
}

}  // namespace

std::unique_ptr<platform::Printer> ChoosePrinter(const PrinterSettings& settings,
                                                 const std::string& spool_path,
                                                 const platform::PrinterSelection* chosen) {
  const PrinterRequest request{settings, spool_path, chosen};
  std::unique_ptr<platform::Printer> printer;
  try {
    const auto named = FindNamedPrinter(settings, chosen);
    printer = named ? named->kind->make(named->target, request) : MakeDefaultPrinter(request);
  } catch (const platform::PrinterError& error) {
    // Every job is a line of the archive's journal, one that found no printer too.
    const auto as_named = chosen != nullptr ? std::optional(config::Setting{chosen->printer, ""})
                                            : settings.Find("LENTAR_PRINTER", config::kPrinter);
    JournalUnprinted(request, as_named ? as_named->value : "", error.failure());
    throw;
  }
  if (chosen != nullptr)
    printer->SetOrientation(chosen->orientation);
  return printer;
}

platform::PrinterSheet ChosenPrinterSheet(const PrinterSettings& settings,
                                          const std::string& spool_path,
                                          const platform::PrinterSelection* chosen) {
  const PrinterRequest request{settings, spool_path, chosen};
  const auto named = FindNamedPrinter(settings, chosen);
  if (!named)
    return DefaultPrinterSheet(request);
  if (named->kind->sheet == nullptr)
    throw platform::PrinterError("the printer \"" + std::string(named->kind->name) +
                                 ":\" has no preview");
  return WithPagesOfKind(named->kind->pages, request, named->kind->sheet(named->target, request));
}

}  // namespace lentar::printers
