#include "tests/support/memory_file_io.h"

#include <algorithm>
#include <cstring>

namespace lentar::testing {

int MemoryFileIo::Open(const std::string& path, Handle& handle) {
  if (++opens == fail_open_number)
    return EMFILE;
  if (open_error != 0)
    return open_error;
  if (files.find(path) == files.end())
    return ENOENT;
  handle = next_handle_++;
  open_[handle] = {path, 0};
  return 0;
}

int MemoryFileIo::Read(Handle handle, unsigned char* buffer, std::size_t size, std::size_t& count) {
  count = 0;
  if (++reads == fail_read_number)
    return EIO;
  auto& [path, position] = open_.at(handle);
  const std::string& data = files.at(path);
  count = std::min({size, chunk_size, data.size() - position});
  std::memcpy(buffer, data.data() + position, count);
  position += count;
  return 0;
}

int MemoryFileIo::Close(Handle handle) {
  open_.erase(handle);
  return close_error;
}

int MemoryFileIo::Erase(const std::string& path) {
  if (erase_error != 0)
    return erase_error;
  return files.erase(path) == 1 ? 0 : ENOENT;
}

}  // namespace lentar::testing
