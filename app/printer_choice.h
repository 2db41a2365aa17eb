// Makes the printer object that the job prints on, from the LENTAR_* environment variables
// and the configuration files.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "config/configuration.h"
#include "platform/printer.h"
#include "platform/printer_dialog.h"

namespace lentar {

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

// The printer `chosen` in the printer setup dialog, or when that is null the one that
// LENTAR_PRINTER, else the configuration's printer, names: trace:FILE (trace:- for standard output)
// with LENTAR_DPI and LENTAR_PAGE; pdf:DIR, one PDF per document named after the spool file, at
// LENTAR_DPI (600) on LENTAR_PAPER (a4 or letter); png:DIR, one image per page, likewise at 150
// dpi; cups:QUEUE, one CUPS job per document on the destination's default paper; on Windows gdi
// (the system's default printer) and gdi:NAME instead of pdf, png and cups. Unset means the
// system's default printer: on Windows its default printer; elsewhere the CUPS default
// destination when a print server answers and has one, else pdf:$HOME/PDF, the directory
// made when missing (or the configuration's pdf-directory), with one line on standard error
// that says so and names the first file. With the configuration's archive, every document
// is also written as a PDF file into that directory. Throws platform::PrinterError for a
// value it does not know or cannot use.
std::unique_ptr<platform::Printer> ChoosePrinter(const PrinterSettings& settings,
                                                 const std::string& spool_path,
                                                 const platform::PrinterSelection* chosen);

}  // namespace lentar
