/*
 * Gives the process number from getpid, widened to 64 bits.
 */
#include <unistd.h>

#include "system/process_id.h"

namespace lentar::system {

std::uint64_t ProcessId() {
  return static_cast<std::uint64_t>(::getpid());
}

}  // namespace lentar::system
