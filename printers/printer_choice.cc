#include "printers/printer_choice.h"

#include <optional>
#include <string_view>

#include "printers/printer_kinds.h"

namespace lentar::printers {
namespace {

// The file or directory that a printer of `kind` writes into, as a configuration file names
// it: in full, or from the home directory ("~/"), whatever the working directory of the
// program that started the agent. A printer named in the environment or the dialog keeps its
// target as it is.
std::string TargetOf(const PrinterSettings& settings, const config::Setting& named,
                     const PrinterKind& kind, std::string target) {
  const bool path = kind.target == PrinterKind::Target::kPath ||
                    (kind.target == PrinterKind::Target::kPathOrStandardOutput && target != "-");
  if (named.origin.empty() || !path)
    return target;
  if (!target.starts_with('/') && !target.starts_with("~/"))
    throw platform::PrinterError(
        named.Described("the printer \"" + named.value + "\" names no absolute path"));
  return settings.PathOf({target, named.origin});
}

}  // namespace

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
      throw platform::PrinterError(named->Described("unknown printer \"" + named->value + "\""));
    printer = name.kind->make(TargetOf(settings, *named, *name.kind, name.target), request);
  }
  if (chosen != nullptr)
    printer->SetOrientation(chosen->orientation);
  return printer;
}

}  // namespace lentar::printers
