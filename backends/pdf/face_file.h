// The file of a face, read only when it is a regular file: a name that the font cache or
// fontconfig gives may lie anywhere, and a FIFO or a device there must not stop the job.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "system/file.h"

namespace lentar::backends::pdf {

// What tells one version of a file from another, for the caches of what is made of it.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t seconds = 0;  // of its modification
  std::int64_t nanoseconds = 0;

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the regular file at `path` (a link followed); nullopt when there is none.
std::optional<FileStamp> StampOf(const std::string& path);

// The whole of a face's file, mapped into memory while the object lives, as FreeType and
// HarfBuzz map the files they open.
class FaceFile {
 public:
  // The regular file at `path`, opened without waiting (a FIFO is refused before anything
  // is read); nullopt when it is no regular file, is empty or cannot be mapped.
  static std::optional<FaceFile> Open(const std::string& path);

  std::string_view data() const { return mapped_.data(); }
  const FileStamp& stamp() const { return stamp_; }

 private:
  FaceFile(system::MappedFile mapped, const FileStamp& stamp)
      : mapped_(std::move(mapped)), stamp_(stamp) {}

  system::MappedFile mapped_;
  FileStamp stamp_;
};

}  // namespace lentar::backends::pdf
