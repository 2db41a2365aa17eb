// Files held in memory, read in chunks of a chosen size, whose operations can be made to
// fail one by one, and which a test can replace or cut short while they are read.
#pragma once

#include <cerrno>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/file_io.h"

namespace lentar::testing {

class MemoryFileIo final : public platform::FileIo {
 public:
  // The files' contents by path. Changing an entry changes the file in place, as writing to
  // it would (also under a handle that has it open); Replace puts another file there.
  std::map<std::string, std::string> files;
  std::size_t chunk_size = 7;  // small, so that lines straddle the buffer's refills
  int fail_read_number = 0;    // the 1-based Read call that fails with EIO; 0: none
  int fail_open_number = 0;    // the 1-based Open call that fails with EMFILE; 0: none
  int open_error = 0;
  int close_error = 0;
  int erase_error = 0;
  int reads = 0;  // Read calls so far
  int opens = 0;  // Open calls so far
  // Called with the number of every Read call before it reads.
  std::function<void(int read_number)> on_read;

  // Puts a new file with `data` under `path`, as a rename onto it would: handles open on
  // the file that was there go on reading that one.
  void Replace(const std::string& path, std::string data);

  int Open(const std::string& path, Handle& handle) override;
  int Read(Handle handle, unsigned char* buffer, std::size_t size, std::size_t& count) override;
  int Close(Handle handle) override;
  int Status(Handle handle, platform::FileStatus& status) override;
  int Identify(const std::string& path, platform::FileIdentity& identity) override;
  int Erase(const std::string& path) override;

 private:
  struct OpenFile {
    std::string path;
    std::uint64_t index;
    std::size_t position = 0;
    std::optional<std::string> unlinked;  // the data, once the path names another file
  };

  std::uint64_t IndexOf(const std::string& path);
  // Gives the handles open on the file at `path` their own copy of its data.
  void Detach(const std::string& path);
  const std::string& DataOf(const OpenFile& file) const;

  std::map<Handle, OpenFile> open_;
  std::map<std::string, std::uint64_t> indexes_;  // the file index of each path
  std::uint64_t next_index_ = 1;
  Handle next_handle_ = 3;
};

}  // namespace lentar::testing
