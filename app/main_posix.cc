// lentar $ PATH: prints the host's spool file at PATH and erases it.
#include <string>
#include <vector>

#include "app/posix_agent.h"
#include "system/environment_variable.h"
#include "system/posix/child_signals.h"
#include "system/posix/standard_descriptors.h"

int main(int argc, char** argv) {
  using namespace lentar;
  system::OpenClosedStandardDescriptors();
  system::KeepSignalsAsGivenForChildren();
  const std::vector<std::string> command_line(argv, argv + argc);
  return app::RunPosixAgent(command_line, system::EnvironmentVariable);
}
