// The machine's /etc/lentar/lentar.conf, then the user's lentar/lentar.conf in the user's
// configuration directory ($XDG_CONFIG_HOME, else ~/.config). LENTAR_MACHINE_CONFIG names
// another machine file, to try one before it is installed, and so that tests never read the
// machine's own.
#include "printers/configuration_files.h"

namespace lentar::printers {
namespace {

constexpr char kMachineFile[] = "/etc/lentar/lentar.conf";
constexpr char kUserFile[] = "/lentar/lentar.conf";

}  // namespace

std::vector<std::string> ConfigurationFiles(const EnvironmentLookup& lookup) {
  std::vector<std::string> files{lookup("LENTAR_MACHINE_CONFIG").value_or(kMachineFile)};
  // A relative XDG_CONFIG_HOME is not one: the XDG base directory rules ignore it.
  const auto config_home = lookup("XDG_CONFIG_HOME");
  const auto home = lookup("HOME");
  if (config_home && config_home->starts_with('/'))
    files.push_back(*config_home + kUserFile);
  else if (home && !home->empty())
    files.push_back(*home + "/.config" + kUserFile);
  return files;
}

const config::SystemKeys* ConfigurationKeys() {
  return nullptr;
}

}  // namespace lentar::printers
