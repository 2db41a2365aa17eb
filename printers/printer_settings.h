// What the printers are chosen and set up by: the LENTAR_* environment variables and the
// configuration files.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "config/configuration.h"

namespace lentar::printers {

// Looks up an environment variable; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// What the printers are chosen and set up by: the environment, whose LENTAR_* variables go
// before the configuration files' keys.
struct PrinterSettings {
  EnvironmentLookup lookup;
  config::Configuration configuration;
  // Tells the user at a desktop, without waiting, that the job went into the PDF file
  // given; null where nobody is told but on standard error.
  std::function<void(const std::string& pdf_file)> announce_pdf_file;

  // The environment's `variable` (without an origin), else the configuration's `key`;
  // nullopt when neither is set.
  std::optional<config::Setting> Find(const char* variable, std::string_view key) const;
  // The path that `setting` names, "~/" being the home directory. Throws
  // platform::PrinterError for "~/" without a home.
  std::string PathOf(const config::Setting& setting) const;
};

// The environment `lookup` and the configuration files of the system, read now. Throws
// config::ConfigurationError for a file that cannot be read or a fault in one.
PrinterSettings LoadPrinterSettings(const EnvironmentLookup& lookup);

}  // namespace lentar::printers
