/*
 * Serves opens, reads, status queries and deletion from maps of strings instead of a disk. An open
 * handle holds a path, an index and a position, and looks its bytes up in `files` at each call, so
 * changes made in place show through it. Before Replace or Erase takes the path away, Detach gives
 * such handles their own copy, which DataOf and TimesOf prefer from then on.
 */
#include "tests/support/memory_file_io.h"

#include <algorithm>
#include <cstring>

namespace lentar::testing {

void MemoryFileIo::Replace(const std::string& path, std::string data) {
  // Detach comes first because it copies the old bytes, which Rewrite then overwrites.
  Detach(path);
  indexes_[path] = next_index_++;
  Rewrite(path, std::move(data));
}

void MemoryFileIo::Rewrite(const std::string& path, std::string data) {
  files[path] = std::move(data);
  const std::uint64_t now = Now();
  times[path] = {now, now};
}

std::uint64_t MemoryFileIo::IndexOf(const std::string& path) {
  const auto [entry, added] = indexes_.try_emplace(path, next_index_);
  if (added)
    ++next_index_;
  return entry->second;
}

void MemoryFileIo::Detach(const std::string& path) {
  const std::uint64_t now = Now();
  // Handles already unlinked are passed over: they hold an earlier file of the same path, whose
  // copy must not be overwritten.
  for (auto& [handle, file] : open_) {
    if (file.path == path && !file.unlinked)
      file.unlinked = Unlinked{files.at(path), {TimesOf(file).modified, now}};
  }
  indexes_.erase(path);
}

const std::string& MemoryFileIo::DataOf(const OpenFile& file) const {
  return file.unlinked ? file.unlinked->data : files.at(file.path);
}

platform::FileTimes MemoryFileIo::TimesOf(const OpenFile& file) const {
  return file.unlinked ? file.unlinked->times : TimesAt(file.path);
}

platform::FileTimes MemoryFileIo::TimesAt(const std::string& path) const {
  const auto found = times.find(path);
  return found == times.end() ? platform::FileTimes{} : found->second;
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
  // A file cut short may end before the position; without the clamp the subtraction below would
  // wrap.
  const std::size_t position = std::min(file.position, data.size());
  count = std::min({size, chunk_size, data.size() - position});
  std::memcpy(buffer, data.data() + position, count);
  file.position = position + count;
  return 0;
}

int MemoryFileIo::Close(Handle handle) {
  ++closes_;
  if (on_close)
    on_close(closes_);
  open_.erase(handle);
  return close_error;
}

int MemoryFileIo::Status(Handle handle, platform::FileStatus& status) {
  const OpenFile& file = open_.at(handle);
  // The index is the one from opening, so after Replace it differs from what PathStatus gives.
  status = {{1, file.index}, DataOf(file).size(), TimesOf(file)};
  return 0;
}

int MemoryFileIo::PathStatus(const std::string& path, platform::FileStatus& status) {
  const auto found = files.find(path);
  if (found == files.end())
    return ENOENT;
  status = {{1, IndexOf(path)}, found->second.size(), TimesAt(path)};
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
