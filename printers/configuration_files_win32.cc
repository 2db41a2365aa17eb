// The machine's %ProgramData%\lentar\lentar.conf, then the user's %APPDATA%\lentar\lentar.conf.
// LENTAR_MACHINE_CONFIG names another machine file, as on other systems. The keys of the
// system's printers apply: the printer (gdi:NAME), its paper and the notices; the PDF files,
// the archive and the preview are not lentar.exe's.
#include <string_view>

#include "printers/configuration_files.h"

namespace lentar::printers {
namespace {

constexpr char kFile[] = "\\lentar\\lentar.conf";

constexpr std::string_view kKeys[] = {config::kPrinter, config::kPaper, config::kNotify};
constexpr config::SystemKeys kWindowsKeys{"Windows", kKeys};

}  // namespace

std::vector<std::string> ConfigurationFiles(const EnvironmentLookup& lookup) {
  std::vector<std::string> files;
  if (const auto machine = lookup("LENTAR_MACHINE_CONFIG"))
    files.push_back(*machine);
  else if (const auto data = lookup("ProgramData"); data && !data->empty())
    files.push_back(*data + kFile);
  if (const auto user = lookup("APPDATA"); user && !user->empty())
    files.push_back(*user + kFile);
  return files;
}

const config::SystemKeys* ConfigurationKeys() {
  return &kWindowsKeys;
}

}  // namespace lentar::printers
