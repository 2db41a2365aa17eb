// Files held in memory, read in chunks of a chosen size, whose operations can be made to
// fail one by one, and which a test can replace, rewrite or cut short while they are read.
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
  // it would (also under a handle that has it open), but leaves its times as they were;
  // Rewrite moves them on too, Replace puts another file there.
  std::map<std::string, std::string> files;
  // The files' times by path, {0, 0} for a file not listed.
  std::map<std::string, platform::FileTimes> times;
  std::size_t chunk_size = 7;  // small, so that lines straddle the buffer's refills
  int fail_read_number = 0;    // the 1-based Read call that fails with EIO; 0: none
  int fail_open_number = 0;    // the 1-based Open call that fails with EMFILE; 0: none
  int open_error = 0;
  int close_error = 0;
  int erase_error = 0;
  int reads = 0;  // Read calls so far
  int opens = 0;  // Open calls so far
  // Called with the number of every Read call before it reads, and of every Close call
  // before it closes.
  std::function<void(int read_number)> on_read;
  std::function<void(int close_number)> on_close;

  // Puts a new file with `data` under `path`, as a rename onto it would: handles open on
  // the file that was there go on reading that one, whose change time moves as it loses
  // its name.
  void Replace(const std::string& path, std::string data);
  // Writes `data` over the file at `path`, as opening it with O_TRUNC and writing would:
  // handles open on it read the new data, and its modification and change times move on.
  void Rewrite(const std::string& path, std::string data);

  int Open(const std::string& path, Handle& handle) override;
  int Read(Handle handle, unsigned char* buffer, std::size_t size, std::size_t& count) override;
  int Close(Handle handle) override;
  int Status(Handle handle, platform::FileStatus& status) override;
  int PathStatus(const std::string& path, platform::FileStatus& status) override;
  int Erase(const std::string& path) override;

 private:
  // A file that no path names any more, kept by the handles open on it.
  struct Unlinked {
    std::string data;
    platform::FileTimes times;
  };
  struct OpenFile {
    std::string path;
    std::uint64_t index;
    std::size_t position = 0;
    std::optional<Unlinked> unlinked;  // once the path names another file
  };

  std::uint64_t IndexOf(const std::string& path);
  // Gives the handles open on the file at `path` their own copy of it, whose change time
  // moves on.
  void Detach(const std::string& path);
  const std::string& DataOf(const OpenFile& file) const;
  platform::FileTimes TimesOf(const OpenFile& file) const;
  platform::FileTimes TimesAt(const std::string& path) const;
  // A time later than every time given so far.
  std::uint64_t Now() { return ++clock_; }

  std::map<Handle, OpenFile> open_;
  std::map<std::string, std::uint64_t> indexes_;  // the file index of each path
  std::uint64_t next_index_ = 1;
  Handle next_handle_ = 3;
  int closes_ = 0;
  std::uint64_t clock_ = 0;
};

}  // namespace lentar::testing
