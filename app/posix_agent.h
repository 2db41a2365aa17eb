// The agent of Linux and other POSIX systems, put together: its messages and printer dialog
// on the desktop where a display can be opened, on the console where not.
#pragma once

#include <string>
#include <vector>

#include "printers/printer_settings.h"

namespace lentar::app {

// Runs the agent with `command_line` (the program's name and its arguments) and the
// environment that `lookup` reads; returns the exit code.
int RunPosixAgent(const std::vector<std::string>& command_line,
                  const printers::EnvironmentLookup& lookup);

}  // namespace lentar::app
