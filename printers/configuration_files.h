// Where the configuration files of the system the agent is built for lie: one
// implementation file per system.
#pragma once

#include <string>
#include <vector>

#include "printers/printer_settings.h"

namespace lentar::printers {

// The configuration files in the order they are read, each later one overriding the ones
// before it: the machine's, then the user's.
std::vector<std::string> ConfigurationFiles(const EnvironmentLookup& lookup);

// The keys that apply on the system; null where every key does.
const config::SystemKeys* ConfigurationKeys();

}  // namespace lentar::printers
