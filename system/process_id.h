// The number by which the system knows the running process.
#pragma once

#include <cstdint>

namespace lentar::system {

std::uint64_t ProcessId();

}  // namespace lentar::system
