// The run-time library's error codes (errno's kind) for the system's errors, which the
// system layer's interfaces report.
#pragma once

namespace lentar::system {

// The errno value for the GetLastError value `error`; EIO for one without its own.
int ErrnoOf(unsigned long error);

}  // namespace lentar::system
