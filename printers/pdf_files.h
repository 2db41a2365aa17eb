// The names of a report's PDF files and the directory they go into by default.
#pragma once

#include <string>
#include <string_view>

#include "printers/printer_settings.h"

namespace lentar::printers {

// The kind of the printers that write PDF files into a directory, "pdf:DIR".
inline constexpr std::string_view kPdfKind = "pdf";

// `path` from the root, as a record names it: a directory named in the environment may be
// relative, to the working directory.
std::string AbsolutePath(const std::string& path);

// The directory `name` of the user's cache: $XDG_CACHE_HOME/lentar/NAME, else
// ~/.cache/lentar/NAME; empty without either.
std::string UserCachePath(const EnvironmentLookup& lookup, const std::string& name);

// The directory where the jobs of pdf:DIR printers record when they last swept a directory
// of the temporary files of killed jobs.
inline constexpr char kSweepRecords[] = "swept";

// The configuration's pdf-directory, else ~/PDF; made when it is missing. Throws
// platform::PrinterError when it cannot be named or made.
std::string DefaultPdfDirectory(const PrinterSettings& settings);

// The file that the printer dialog's PDF printer proposes for the report at `spool_path`, as
// an absolute path: NAME.pdf after the report's name, in the directory of the pdf:DIR
// printer that LENTAR_PRINTER or the configuration names, else in the default directory.
// Empty when no directory can be had.
std::string ProposedPdfFile(const PrinterSettings& settings, const std::string& spool_path);

}  // namespace lentar::printers
