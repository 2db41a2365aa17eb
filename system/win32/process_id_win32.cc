/*
 * Widens the calling process's 32-bit Windows id to 64 bits.
 */
#include <windows.h>

#include "system/process_id.h"

namespace lentar::system {

std::uint64_t ProcessId() {
  return ::GetCurrentProcessId();
}

}  // namespace lentar::system
