// What the printers are chosen and set up by: the LENTAR_* environment variables and the
// configuration files.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "config/configuration.h"
#include "platform/catalogue.h"

namespace lentar::printers {

// Looks up an environment variable; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// Tells the user at a desktop, without waiting, the news of a job's end: a notification of
// `summary` and `body`.
using Announce = std::function<void(const std::string& summary, const std::string& body)>;

// What the printers are chosen and set up by: the environment, whose LENTAR_* variables go
// before the configuration files' keys.
struct PrinterSettings {
  EnvironmentLookup lookup;
  config::Configuration configuration;
  // The agent's texts in the user's language.
  const platform::Catalogue* catalogue = &platform::NoTranslations();
  // Tells the user at a desktop of the job's end where that is news (where a job without a
  // printer went, a report waiting in a stopped queue, with notify = all every job sent to a
  // queue); null where nobody is told but on standard error.
  Announce announce = nullptr;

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

// The printer settings of one job: the configuration files are read when the settings are
// first asked for, and that reading is kept, so that the job's dialog, preview and printer
// see one reading of the files.
class JobPrinterSettings {
 public:
  explicit JobPrinterSettings(EnvironmentLookup lookup) : lookup_(std::move(lookup)) {}

  // Throws as LoadPrinterSettings does, and reads the files again at the next call then.
  const PrinterSettings& Get();

 private:
  EnvironmentLookup lookup_;
  std::optional<PrinterSettings> settings_;
};

}  // namespace lentar::printers
