// lentarctl COMMAND...: the administrator's tool. The agent itself keeps the one command
// line of the host; what an administrator asks of it (is the configuration right, what was
// printed, print it again, a page to set the margins up by) is this program's.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "printers/printer_settings.h"

namespace lentar::ctl {

// The exit codes: done, or nothing was found wrong; something was found wrong or failed;
// a command line that is none of the program's.
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

struct CtlEnvironment {
  printers::EnvironmentLookup lookup;  // the environment
  std::string executable;              // the program's own path, the agent's files beside it
  std::ostream& out;
  std::ostream& err;
};

// Runs the command of `arguments` (those after the program's name); returns the exit code.
int RunCtl(const std::vector<std::string>& arguments, const CtlEnvironment& environment);

}  // namespace lentar::ctl
