// Whether the program runs under Wine, the Windows compatibility layer of Linux and other
// POSIX systems, whose printer drivers draw some things unlike those of Windows, and the
// paths of its files as the POSIX system names them.
#pragma once

#include <optional>
#include <string>

namespace lentar::system {

// True when the system's ntdll is Wine's: it exports wine_get_version, which that of Windows
// never has.
bool RunningUnderWine();

// The POSIX path of the file at the Windows path `path` (UTF-8 both), through Wine's
// kernel32; nullopt outside Wine or where Wine cannot tell.
std::optional<std::string> UnixFileName(const std::string& path);
// The Windows path of the file at the POSIX path `path` (a Z:\ path where drive Z: is the
// root, as Wine makes it); nullopt outside Wine or where Wine cannot tell.
std::optional<std::string> DosFileName(const std::string& path);

}  // namespace lentar::system
