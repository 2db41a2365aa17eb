/*
 * Copies a variable out of the environment; one set to nothing gives an empty string, not nullopt.
 */
#include <cstdlib>

#include "system/environment_variable.h"

namespace lentar::system {

std::optional<std::string> EnvironmentVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr)
    return std::nullopt;
  return std::string(value);
}

}  // namespace lentar::system
