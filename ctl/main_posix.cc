// lentarctl COMMAND...: the administrator's tool of the agent (lentarctl --help).
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "ctl/ctl_command.h"
#include "system/executable_path.h"

int main(int argc, char** argv) {
  using namespace lentar;
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string executable = system::ExecutablePath();
  if (executable.empty() && argc > 0)
    executable = argv[0];
  const ctl::CtlEnvironment environment{[](const char* name) -> std::optional<std::string> {
                                          const char* value = std::getenv(name);
                                          if (value == nullptr)
                                            return std::nullopt;
                                          return std::string(value);
                                        },
                                        executable, std::cout, std::cerr};
  return ctl::RunCtl(arguments, environment);
}
