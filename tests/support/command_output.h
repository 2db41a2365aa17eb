// Runs a command of the system's shell, for tests that check output with external tools.
#pragma once

#include <string>

namespace lentar::testing {

// What `command` writes on standard output. Throws std::runtime_error when the command
// cannot be run or ends with an exit code other than 0.
std::string CommandOutput(const std::string& command);

// `text` quoted for the shell.
std::string ShellQuoted(const std::string& text);

}  // namespace lentar::testing
