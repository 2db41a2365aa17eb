#pragma once

#include <string>

namespace lentar::system {

// The full path of the running executable itself (not of the working directory), or an
// empty text when the system cannot tell.
std::string ExecutablePath();

// The directory part of `path`, with its trailing separator; empty when it has none.
std::string DirectoryOf(const std::string& path);

}  // namespace lentar::system
