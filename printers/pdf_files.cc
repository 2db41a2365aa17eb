/*
 * Works out the paths around PDF output: cache files, the default directory and the file name
 * proposed for a report. A path that cannot be formed comes back empty or unchanged, while a
 * default directory that cannot be made is a PrinterError, which `ProposedPdfFile` turns into an
 * empty proposal.
 */
#include "printers/pdf_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "printers/printer_kinds.h"
#include "printers/report_name.h"

namespace lentar::printers {

std::string UserCachePath(const EnvironmentLookup& lookup, const std::string& name) {
  // A relative value is passed over for HOME, and without an absolute path in either the result is
  // empty.
  if (const auto cache = lookup("XDG_CACHE_HOME"); cache && cache->starts_with('/'))
    return *cache + "/lentar/" + name;
  if (const auto home = lookup("HOME"); home && home->starts_with('/'))
    return *home + "/.cache/lentar/" + name;
  return "";
}

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // Normalised by text alone: /srv/a/../b becomes /srv/b without a look at the disk.
  return error ? path : absolute.lexically_normal().string();
}

std::string DefaultPdfDirectory(const PrinterSettings& settings) {
  std::string directory = settings.PathOf(
      settings.configuration.Find(config::kPdfDirectory).value_or(config::Setting{"~/PDF", ""}));
  // Only the last component is made, so a missing parent is an error; a path that exists already
  // is accepted.
  if (::mkdir(directory.c_str(), 0777) != 0 && errno != EEXIST)
    throw platform::PrinterError("cannot make " + directory + ": " + std::strerror(errno));
  return directory;
}

std::string ProposedPdfFile(const PrinterSettings& settings, const std::string& spool_path) {
  try {
    std::string directory;
    const auto named = settings.Find("LENTAR_PRINTER", config::kPrinter);
    const PrinterName name = named ? ParsePrinterName(named->value) : PrinterName();
    // Proposing a file can thus create the default directory.
    if (name.kind != nullptr && name.kind->name == kPdfKind)
      directory = TargetOf(settings, *named, *name.kind, name.target);
    else
      directory = DefaultPdfDirectory(settings);
    // A directory named in the environment may be relative, to the working directory; with
    // that directory gone there is no file to propose.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(directory, error);
    if (error)
      return "";
    return (absolute / (ReportName(spool_path) + ".pdf")).string();
  } catch (const platform::PrinterError&) {
    // The printer is reported when the job prints on it.
    return "";
  }
}

}  // namespace lentar::printers
