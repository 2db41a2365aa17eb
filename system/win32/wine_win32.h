// Whether the program runs under Wine, the Windows compatibility layer of Linux and other
// POSIX systems, whose printer drivers draw some things unlike those of Windows.
#pragma once

namespace lentar::system {

// True when the system's ntdll is Wine's: it exports wine_get_version, which that of Windows
// never has.
bool RunningUnderWine();

}  // namespace lentar::system
