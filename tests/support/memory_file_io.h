// Files held in memory, read in chunks of a chosen size, whose operations can be made to
// fail one by one.
#pragma once

#include <cerrno>
#include <map>
#include <string>

#include "platform/file_io.h"

namespace lentar::testing {

class MemoryFileIo final : public platform::FileIo {
 public:
  std::map<std::string, std::string> files;
  std::size_t chunk_size = 7;  // small, so that lines straddle the buffer's refills
  int fail_read_number = 0;    // the 1-based Read call that fails with EIO; 0: none
  int fail_open_number = 0;    // the 1-based Open call that fails with EMFILE; 0: none
  int open_error = 0;
  int close_error = 0;
  int erase_error = 0;
  int reads = 0;  // Read calls so far
  int opens = 0;  // Open calls so far

  int Open(const std::string& path, Handle& handle) override;
  int Read(Handle handle, unsigned char* buffer, std::size_t size, std::size_t& count) override;
  int Close(Handle handle) override;
  int Erase(const std::string& path) override;

 private:
  std::map<Handle, std::pair<std::string, std::size_t>> open_;  // path and position
  Handle next_handle_ = 3;
};

}  // namespace lentar::testing
