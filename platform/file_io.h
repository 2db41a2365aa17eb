// The file operations of the run-time library that the agent relies on, behind one seam so
// that tests can make any of them fail; the system layer gives the real one. Every operation
// reports failure by returning the system's error code (0 for success) instead of throwing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lentar::platform {

// What tells one file from another, whatever name it is reached by: the device and the inode
// on POSIX, the volume's serial number and the file index on Windows.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// When a file's data last changed (modified), and when the file itself last did (changed:
// its data, its size, its names or its permissions), in the system's own units: they are
// only ever compared with each other.
struct FileTimes {
  std::uint64_t modified = 0;
  std::uint64_t changed = 0;

  friend bool operator==(const FileTimes&, const FileTimes&) = default;
};

// A file's identity, its size and its times at the time of asking.
struct FileStatus {
  FileIdentity identity;
  std::uint64_t size = 0;
  FileTimes times;
};

class FileIo {
 public:
  using Handle = int;

  virtual ~FileIo() = default;

  // Opens `path` for reading; on success stores the handle in `handle` and returns 0.
  virtual int Open(const std::string& path, Handle& handle) = 0;
  // Reads up to `size` bytes; stores the count read (0 at the end of the file) in `count`.
  virtual int Read(Handle handle, unsigned char* buffer, std::size_t size, std::size_t& count) = 0;
  virtual int Close(Handle handle) = 0;
  // The status of the open file `handle`.
  virtual int Status(Handle handle, FileStatus& status) = 0;
  // The status of the file that `path` names now, following symbolic links.
  virtual int PathStatus(const std::string& path, FileStatus& status) = 0;
  // Removes the directory entry `path` (a symbolic link itself, never its target).
  virtual int Erase(const std::string& path) = 0;
};

}  // namespace lentar::platform
