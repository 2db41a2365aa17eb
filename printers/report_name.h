// The name of what is printed, after the spool file: the PDF files, the CUPS job and the
// documents of the system's spooler are named so.
#pragma once

#include <string>

namespace lentar::printers {

// The spool file's name without its directory (as the system separates it) and extension.
std::string ReportName(const std::string& spool_path);

}  // namespace lentar::printers
