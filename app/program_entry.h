// What every program entry does once it has the command line in UTF-8: builds the job's
// environment from the platform's parts and runs the job.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "job/print_job.h"
#include "platform/catalogue.h"
#include "platform/notifier.h"
#include "printers/printer_choice.h"
#include "printers/printer_settings.h"

namespace lentar::app {

// The full path of the running executable, or the program's name in `command_line` where
// the system cannot tell.
std::string ExecutableOf(const std::vector<std::string>& command_line);

// `command_line` is the program's name followed by its arguments; `settings` are the job's
// printer settings; `catalogue` has the agent's texts in the user's language; `announce` tells
// the user at a desktop of a job's end that is news (PrinterSettings); the settings file is
// the one in `settings_directory` (with its trailing separator), else the one beside the
// executable. Returns the process's exit code.
int RunProgram(const std::vector<std::string>& command_line, printers::JobPrinterSettings& settings,
               platform::Notifier& notifier, const platform::Catalogue& catalogue,
               job::PrinterDialogFactory make_printer_dialog, printers::Announce announce = {},
               const std::string& settings_directory = {});

}  // namespace lentar::app
