/*
 * Answers for a setting from the environment first and the configuration second, and expands a
 * leading "~/" with HOME. JobPrinterSettings puts off LoadPrinterSettings until Get is first
 * called and then returns the stored result.
 */
#include "printers/printer_settings.h"

#include <utility>

#include "platform/printer.h"
#include "printers/configuration_files.h"
#include "system/system_file_io.h"

namespace lentar::printers {

std::optional<config::Setting> PrinterSettings::Find(const char* variable,
                                                     std::string_view key) const {
  // A variable set empty (LENTAR_PRINTER= in a script) is not set.
  if (auto value = lookup(variable); value && !value->empty())
    return config::Setting{std::move(*value), ""};
  return configuration.Find(key);
}

std::string PrinterSettings::PathOf(const config::Setting& setting) const {
  if (!setting.value.starts_with("~/"))
    return setting.value;
  const auto home = lookup("HOME");
  if (!home || home->empty())
    throw platform::PrinterError(
        setting.Described("no home directory (HOME) for " + setting.value));
  // Trailing slashes of HOME go, as the rest of the value brings its own: "/home/me/" and "~/out"
  // give "/home/me/out". For a HOME of "/", npos + 1 is 0, which leaves "/out".
  return home->substr(0, home->find_last_not_of('/') + 1) + setting.value.substr(1);
}

PrinterSettings LoadPrinterSettings(const EnvironmentLookup& lookup) {
  return {lookup, config::Configuration::Read(system::SystemFileIo(), ConfigurationFiles(lookup),
                                              ConfigurationKeys())};
}

const PrinterSettings& JobPrinterSettings::Get() {
  if (!settings_)
    settings_ = LoadPrinterSettings(lookup_);
  return *settings_;
}

}  // namespace lentar::printers
