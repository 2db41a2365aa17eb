#include "tests/support/memory_file_io.h"

#include <algorithm>
#include <cstring>

namespace lentar::testing {

void MemoryFileIo::Replace(const std::string& path, std::string data) {
  Detach(path);
  indexes_[path] = next_index_++;
  files[path] = std::move(data);
}

std::uint64_t MemoryFileIo::IndexOf(const std::string& path) {
  const auto [entry, added] = indexes_.try_emplace(path, next_index_);
  if (added)
    ++next_index_;
  return entry->second;
}

void MemoryFileIo::Detach(const std::string& path) {
  for (auto& [handle, file] : open_) {
    if (file.path == path && !file.unlinked)
      file.unlinked = files.at(path);
  }
  indexes_.erase(path);
}

const std::string& MemoryFileIo::DataOf(const OpenFile& file) const {
  return file.unlinked ? *file.unlinked : files.at(file.path);
}

int MemoryFileIo::Open(const std::string& path, Handle& handle) {
  if (++opens == fail_open_number)
    return EMFILE;
  if (open_error != 0)
    return open_error;
  if (files.find(path) == files.end())
    return ENOENT;
  handle = next_handle_++;
  open_[handle] = {path, IndexOf(path), 0, std::nullopt};
  return 0;
}

int MemoryFileIo::Read(Handle handle, unsigned char* buffer, std::size_t size, std::size_t& count) {
  count = 0;
  ++reads;
  if (on_read)
    on_read(reads);
  if (reads == fail_read_number)
    return EIO;
  OpenFile& file = open_.at(handle);
  const std::string& data = DataOf(file);
  const std::size_t position = std::min(file.position, data.size());
  count = std::min({size, chunk_size, data.size() - position});
  std::memcpy(buffer, data.data() + position, count);
  file.position = position + count;
  return 0;
}

int MemoryFileIo::Close(Handle handle) {
  open_.erase(handle);
  return close_error;
}

int MemoryFileIo::Status(Handle handle, platform::FileStatus& status) {
  const OpenFile& file = open_.at(handle);
  status = {{1, file.index}, DataOf(file).size()};
  return 0;
}

int MemoryFileIo::Identify(const std::string& path, platform::FileIdentity& identity) {
  if (files.find(path) == files.end())
    return ENOENT;
  identity = {1, IndexOf(path)};
  return 0;
}

int MemoryFileIo::Erase(const std::string& path) {
  if (erase_error != 0)
    return erase_error;
  if (files.find(path) == files.end())
    return ENOENT;
  Detach(path);
  files.erase(path);
  return 0;
}

}  // namespace lentar::testing
