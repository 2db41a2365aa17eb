// lentar.exe under Wine hands its jobs to the native agent of the same desktop (the lentar
// package's /usr/bin/lentar, or the one LENTAR_NATIVE_AGENT names), which prints them with
// everything that the desktop's agent has: its CUPS queues, its configuration, archive,
// preview and notices.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/catalogue.h"
#include "platform/notifier.h"
#include "printers/printer_settings.h"

namespace lentar::app {

// Runs the job of `command_line` (lentar.exe's name and its arguments) through the native
// agent where lentar.exe runs under Wine, there is a native agent, it can be started and it
// takes the job: the agent's exit code, once the job has ended, or 1 after `notifier`'s error
// (explained in the language of `catalogue`) where the agent ended without telling it (the
// spool file is the agent's to erase). nullopt
// where the job is lentar.exe's own to print: outside Wine, with a printer (LENTAR_PRINTER,
// else lentar.exe's configuration files') of a kind other than gdi:, with configuration
// files that cannot be read, without a native agent, and where it could not be started or did not
// take the job.
std::optional<int> HandOffToNativeAgent(const std::vector<std::string>& command_line,
                                        const printers::EnvironmentLookup& lookup,
                                        platform::Notifier& notifier,
                                        const platform::Catalogue& catalogue);

}  // namespace lentar::app
