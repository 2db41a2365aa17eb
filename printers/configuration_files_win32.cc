// Windows has no configuration files: lentar.exe is set up by LENTAR98.INI and its printer
// by the system.
#include "printers/configuration_files.h"

namespace lentar::printers {

std::vector<std::string> ConfigurationFiles(const EnvironmentLookup&) {
  return {};
}

}  // namespace lentar::printers
