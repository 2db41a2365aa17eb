// lentarctl COMMAND...: the administrator's tool of the agent (lentarctl --help).
#include <iostream>
#include <string>
#include <vector>

#include "app/program_entry.h"
#include "ctl/ctl_command.h"
#include "system/environment_variable.h"
#include "system/posix/child_signals.h"
#include "system/posix/standard_descriptors.h"

int main(int argc, char** argv) {
  using namespace lentar;
  // "lentarctl test-page" runs the agent's job in this process: it starts as the agent does.
  system::OpenClosedStandardDescriptors();
  system::KeepSignalsAsGivenForChildren();
  const std::vector<std::string> command_line(argv, argv + argc);
  const std::vector<std::string> arguments(command_line.begin() + (argc > 0 ? 1 : 0),
                                           command_line.end());
  const ctl::CtlEnvironment environment{system::EnvironmentVariable,
                                        app::ExecutableOf(command_line), std::cout, std::cerr};
  return ctl::RunCtl(arguments, environment);
}
