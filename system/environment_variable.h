#pragma once

#include <optional>
#include <string>

namespace lentar::system {

// The value of the process's environment variable `name` (UTF-8 on Windows); nullopt when it
// is not set.
std::optional<std::string> EnvironmentVariable(const char* name);

}  // namespace lentar::system
