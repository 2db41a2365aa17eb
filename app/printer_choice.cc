#include "app/printer_choice.h"

#include <string_view>

#include "app/printer_options.h"
#include "app/system_printer.h"
#include "backends/trace/trace_printer.h"

namespace lentar {

std::unique_ptr<platform::Printer> ChoosePrinter(const EnvironmentLookup& lookup,
                                                 const std::string& spool_path,
                                                 const platform::PrinterSelection* chosen) {
  const PrinterRequest request{lookup, spool_path, chosen};
  const auto named = chosen != nullptr ? std::optional(chosen->printer) : lookup("LENTAR_PRINTER");
  std::unique_ptr<platform::Printer> printer;
  if (!named) {
    printer = MakeDefaultPrinter(request);
  } else {
    const auto colon = named->find(':');
    const std::string_view kind = std::string_view(*named).substr(0, colon);
    const std::string target = colon == std::string::npos ? "" : named->substr(colon + 1);
    if (kind == "trace" && !target.empty())
      printer = std::make_unique<platform::TracePrinter>(target, TraceDeviceFrom(lookup));
    else
      printer = MakeSystemPrinter(kind, target, request);
    if (!printer)
      throw platform::PrinterError("unknown printer \"" + *named + "\"");
  }
  if (chosen != nullptr)
    printer->SetOrientation(chosen->orientation);
  return printer;
}

}  // namespace lentar
