// What every program entry does once it has the command line in UTF-8: builds the job's
// environment from the platform's parts and runs the job.
#pragma once

#include <string>
#include <vector>

#include "app/printer_choice.h"
#include "platform/notifier.h"
#include "platform/printer_dialog.h"

namespace lentar {

// `command_line` is the program's name followed by its arguments; `lookup` reads the
// environment. Returns the process's exit code.
int RunProgram(const std::vector<std::string>& command_line, const EnvironmentLookup& lookup,
               platform::Notifier& notifier, platform::PrinterDialog& dialog);

}  // namespace lentar
