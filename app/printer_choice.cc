#include "app/printer_choice.h"

#include <string_view>
#include <utility>

#include "app/configuration_files.h"
#include "app/printer_options.h"
#include "app/system_printer.h"
#include "backends/trace/trace_printer.h"
#include "platform/file_io.h"

namespace lentar {

std::optional<config::Setting> PrinterSettings::Find(const char* variable,
                                                     std::string_view key) const {
  if (auto value = lookup(variable))
    return config::Setting{std::move(*value), ""};
  return configuration.Find(key);
}

PrinterSettings LoadPrinterSettings(const EnvironmentLookup& lookup) {
  return {lookup,
          config::Configuration::Read(platform::SystemFileIo(), ConfigurationFiles(lookup)),
          {}};
}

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
    const std::string& name = named->value;
    const auto colon = name.find(':');
    const std::string_view kind = std::string_view(name).substr(0, colon);
    const std::string target = colon == std::string::npos ? "" : name.substr(colon + 1);
    if (kind == "trace" && !target.empty())
      printer = std::make_unique<platform::TracePrinter>(target, TraceDeviceFrom(settings.lookup));
    else
      printer = MakeSystemPrinter(kind, target, request);
    if (!printer)
      throw platform::PrinterError(named->Described("unknown printer \"" + name + "\""));
  }
  if (chosen != nullptr)
    printer->SetOrientation(chosen->orientation);
  return printer;
}

}  // namespace lentar
