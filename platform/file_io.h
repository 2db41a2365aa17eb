// The file operations of the run-time library that the agent relies on, behind one seam so
// that tests can make any of them fail. Every operation reports failure by returning the
// system's error code (0 for success) instead of throwing.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace lentar::platform {

class FileIo {
 public:
  using Handle = int;

  virtual ~FileIo() = default;

  // Opens `path` for reading; on success stores the handle in `handle` and returns 0.
  virtual int Open(const std::string& path, Handle& handle) = 0;
  // Reads up to `size` bytes; stores the count read (0 at the end of the file) in `count`.
  virtual int Read(Handle handle, unsigned char* buffer, std::size_t size, std::size_t& count) = 0;
  virtual int Close(Handle handle) = 0;
  // Removes the directory entry `path` (a symbolic link itself, never its target).
  virtual int Erase(const std::string& path) = 0;
};

// The real file system.
FileIo& SystemFileIo();

// Creates or truncates the file at `path` for writing bytes, with any name the system
// allows (UTF-8); nullptr with errno set when it cannot.
std::FILE* CreateOutputFile(const std::string& path);

}  // namespace lentar::platform
