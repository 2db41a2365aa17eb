/*
 * Cuts a spool path down to a name for the printed document.
 */
#include "printers/report_name.h"

#include "system/executable_path.h"

namespace lentar::printers {

std::string ReportName(const std::string& spool_path) {
  std::string name = spool_path.substr(system::DirectoryOf(spool_path).size());
  // A dot at the start is no extension: ".spool" stays whole.
  const auto dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0)
    name.resize(dot);
  return name.empty() ? "document" : name;
}

}  // namespace lentar::printers
