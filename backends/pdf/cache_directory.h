// The directory of the PDF printer's caches (the faces fontconfig found, the faces' metrics,
// the subsets made), of the user's own: a cache is only read and written where no one else
// could have put it or could change it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "system/file.h"

namespace lentar::backends::pdf {

// Every file is read and written relative to the directory opened once, so that no path
// that another user controls is followed later. A directory that is not the user's own (or
// is a link), and a file in it that is not a regular file of the user's own, count as
// missing; nothing is then read or written there. Failing to write is no failure: a cache
// that is not written is made again by the next job.
class CacheDirectory {
 public:
  // The directory `path` (none when empty), made (with the one above it) when it is missing
  // and a file is to be written.
  explicit CacheDirectory(std::string path) : path_(std::move(path)) {}
  CacheDirectory(const CacheDirectory&) = delete;
  CacheDirectory& operator=(const CacheDirectory&) = delete;

  // The whole of the file `name`, if it is a regular file of the user's own of at most
  // `max_size` bytes; false otherwise (missing, a link, a FIFO, someone else's, larger).
  // Opening it never waits.
  bool Read(std::string_view name, std::string& contents, std::size_t max_size);
  // Replaces the file `name` with `contents` whole, so that a job reading it meanwhile sees
  // the old or the new.
  void Write(std::string_view name, std::string_view contents);
  // Marks the file `name` used now, for Prune.
  void Touch(std::string_view name);
  // Removes the files whose names begin with `prefix` but the `keep` used last.
  void Prune(std::string_view prefix, std::size_t keep);

 private:
  // The directory, opened on the first call; null where it is missing (and `make` is false,
  // or it cannot be made) or is not the user's own.
  const system::Directory* Opened(bool make);

  std::string path_;
  bool opened_ = false;
  bool missing_ = false;  // nothing was at the path
  bool made_ = false;     // making it was tried
  system::Directory directory_;
};

// The directory that holds the file `path`; empty for a bare name.
std::string DirectoryOf(const std::string& path);

}  // namespace lentar::backends::pdf
