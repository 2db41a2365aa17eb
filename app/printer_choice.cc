/*
 * Turns a printer's name into a printer object. The name comes from the dialog, else the
 * environment, else the configuration, and is split into a kind and a target; traces are made here
 * and other kinds by the system's own factory. A setting's origin travels with it: it is empty for
 * the dialog and the environment, and that decides how strictly a path is checked.
 */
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
  // A variable that is set but empty still wins over the configuration file.
  if (auto value = lookup(variable))
    return config::Setting{std::move(*value), ""};
  return configuration.Find(key);
}

// Only a leading "~/" is expanded; a bare "~" or "~name/" is returned unchanged.
std::string PrinterSettings::PathOf(const config::Setting& setting) const {
  if (!setting.value.starts_with("~/"))
    return setting.value;
  const auto home = lookup("HOME");
  if (!home || home->empty())
    throw platform::PrinterError(
        setting.Described("no home directory (HOME) for " + setting.value));
  // Trailing slashes of the home directory are dropped and the one after "~" is kept: "/home/u/"
  // with "~/PDF" gives "/home/u/PDF". A home of "/" becomes empty, which gives "/PDF".
  return home->substr(0, home->find_last_not_of('/') + 1) + setting.value.substr(1);
}

namespace {

// The file or directory that the printer `kind`:`target` writes into, as a configuration
// file names it: in full, or from the home directory ("~/"), whatever the working directory
// of the program that started the agent. A printer named in the environment or the dialog
// keeps its target as it is.
std::string TargetOf(const PrinterSettings& settings, const config::Setting& named,
                     std::string_view kind, std::string target) {
  const bool path =
      kind == "pdf" || kind == "png" || kind == "cairo-pdf" || (kind == "trace" && target != "-");
  // Queue names and the "-" of a trace are not paths and stay as they are.
  if (named.origin.empty() || !path)
    return target;
  if (!target.starts_with('/') && !target.starts_with("~/"))
    throw platform::PrinterError(
        named.Described("the printer \"" + named.value + "\" names no absolute path"));
  // The target is wrapped with the origin of the whole setting, so that an error from PathOf() can
  // still say where it was set.
  return settings.PathOf({target, named.origin});
}

}  // namespace

PrinterSettings LoadPrinterSettings(const EnvironmentLookup& lookup) {
  return {lookup,
          config::Configuration::Read(platform::SystemFileIo(), ConfigurationFiles(lookup)),
          {}};
}

std::unique_ptr<platform::Printer> ChoosePrinter(const PrinterSettings& settings,
                                                 const std::string& spool_path,
                                                 const platform::PrinterSelection* chosen) {
  // The request holds references and a pointer to the arguments, so it must not outlive this call.
  const PrinterRequest request{settings, spool_path, chosen};
  const auto named = chosen != nullptr ? std::optional(config::Setting{chosen->printer, ""})
                                       : settings.Find("LENTAR_PRINTER", config::kPrinter);
  std::unique_ptr<platform::Printer> printer;
  if (!named) {
    printer = MakeDefaultPrinter(request);
  } else {
    const std::string& name = named->value;
    // Only the first colon splits: "pdf:/a:b" is kind "pdf" with target "/a:b". Without a colon
    // the whole name is the kind and the target is empty.
    const auto colon = name.find(':');
    const std::string_view kind = std::string_view(name).substr(0, colon);
    const std::string target =
        TargetOf(settings, *named, kind, colon == std::string::npos ? "" : name.substr(colon + 1));
    // A trace without a target is left to MakeSystemPrinter(), and a null result from there ends
    // in the error below.
    if (kind == "trace" && !target.empty())
      printer = std::make_unique<platform::TracePrinter>(target, TraceDeviceFrom(settings.lookup));
    else
      printer = MakeSystemPrinter(kind, target, request);
    if (!printer)
      throw platform::PrinterError(named->Described("unknown printer \"" + name + "\""));
  }
  // Only the dialog gives an orientation, and it is set before the job sees the printer.
  if (chosen != nullptr)
    printer->SetOrientation(chosen->orientation);
  return printer;
}

}  // namespace lentar
