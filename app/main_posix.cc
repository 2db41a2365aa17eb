// lentar $ PATH: prints the host's spool file at PATH and erases it.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/posix_agent.h"
#include "system/posix/child_signals.h"
#include "system/posix/standard_descriptors.h"

int main(int argc, char** argv) {
  using namespace lentar;
  system::OpenClosedStandardDescriptors();
  system::KeepSignalsAsGivenForChildren();
  const std::vector<std::string> command_line(argv, argv + argc);
  return app::RunPosixAgent(command_line, [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (value == nullptr)
      return std::nullopt;
    return std::string(value);
  });
}
