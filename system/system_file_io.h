// The real file system behind the platform's file operations, and the output files of the
// printers that write a file of their own.
#pragma once

#include <cstdio>
#include <string>

#include "platform/file_io.h"

namespace lentar::system {

// The real file system.
platform::FileIo& SystemFileIo();

// Creates or truncates the file at `path` for writing bytes, with any name the system
// allows (UTF-8); nullptr with errno set when it cannot.
std::FILE* CreateOutputFile(const std::string& path);

}  // namespace lentar::system
