/*
 * Reads, replaces, marks and prunes small files through one directory handle. Read, Write, Touch
 * and Prune first ask Opened for it; Opened remembers how its first try went and makes the
 * directory only for Write. Without a handle they do nothing. Read tells of a failure by returning
 * false, the others stay silent.
 */
#include "backends/pdf/cache_directory.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "system/process_id.h"

namespace lentar::backends::pdf {
namespace {

// The directory at `path` if it is one of the user's own, not a link, in `directory`; the
// error otherwise: ENOENT only where nothing is there.
int OpenOwnDirectory(const std::string& path, system::Directory& directory) {
  system::Directory opened;
  if (const int error = system::Directory::Open(path, system::Links::kRefuse, opened); error != 0)
    return error;
  system::FileFacts facts;
  // EACCES, not ENOENT, keeps Opened from making a directory where something else lies. The facts
  // are those of the directory just opened, not of the path looked up again.
  if (opened.Facts(facts) != 0 || facts.kind != system::FileKind::kDirectory || !facts.own)
    return EACCES;
  directory = std::move(opened);
  return 0;
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

const system::Directory* CacheDirectory::Opened(bool make) {
  if (directory_)
    return &directory_;
  if (path_.empty())
    return nullptr;
  // The first try settles `missing_` for good: a directory that another job makes later is seen
  // only when Write asks.
  if (!opened_) {
    opened_ = true;
    missing_ = OpenOwnDirectory(path_, directory_) == ENOENT;
  }
  if (directory_ || !missing_ || !make || made_)
    return directory_ ? &directory_ : nullptr;
  // $XDG_CACHE_HOME or ~/.cache, then the directory itself; tried once.
  made_ = true;
  const std::size_t slash = path_.find_last_of('/');
  if (slash != std::string::npos && slash > 0)
    system::MakeDirectory(path_.substr(0, slash));
  // The result is ignored: another job may have made the directory meanwhile, and opening it
  // again, with the same checks, decides.
  system::MakeDirectory(path_);
  OpenOwnDirectory(path_, directory_);
  return directory_ ? &directory_ : nullptr;
}

bool CacheDirectory::Read(std::string_view name, std::string& contents, std::size_t max_size) {
  const system::Directory* directory = Opened(false);
  if (directory == nullptr)
    return false;
  system::File file;
  system::FileFacts facts;
  if (directory->OpenForReading(std::string(name), file) != 0 || file.Facts(facts) != 0 ||
      !facts.own || facts.size > max_size)
    return false;
  contents.clear();
  std::array<char, 16384> buffer;
  while (true) {
    std::size_t got = 0;
    if (file.Read(buffer.data(), buffer.size(), got) != 0)
      return false;
    if (got == 0)
      return true;
    contents.append(buffer.data(), got);
    // The size was checked before reading, but the file may have grown since. `contents` then
    // holds a part that the caller must not use.
    if (contents.size() > max_size)
      return false;
  }
}

void CacheDirectory::Write(std::string_view name, std::string_view contents) {
  const system::Directory* directory = Opened(true);
  if (directory == nullptr)
    return;
  const std::string target(name);
  // A name of its own for the new file, renamed over the old one when complete.
  const auto unique = std::chrono::steady_clock::now().time_since_epoch().count();
  for (int attempt = 0; attempt < 8; ++attempt) {
    // For "faces", process 4711 and a count of 1000 this is "faces.4711-1000.new"; if that exists,
    // the next attempt tries "faces.4711-1001.new".
    const std::string temporary = target + "." + std::to_string(system::ProcessId()) + "-" +
                                  std::to_string(unique + attempt) + ".new";
    system::File file;
    if (const int error = directory->CreateExclusive(temporary, file); error != 0) {
      if (error == EEXIST)
        continue;
      return;
    }
    // Closed before the rename, as an error may show only then; a failed write leaves the old file
    // in place.
    const bool written = file.Write(contents) == 0 && file.Close() == 0;
    if (!written || directory->Rename(temporary, target) != 0)
      directory->Remove(temporary);
    return;
  }
}

void CacheDirectory::Touch(std::string_view name) {
  if (const system::Directory* directory = Opened(false))
    directory->Touch(std::string(name));
}

void CacheDirectory::Prune(std::string_view prefix, std::size_t keep) {
  const system::Directory* directory = Opened(false);
  std::vector<std::string> names;
  if (directory == nullptr || directory->List(names) != 0)
    return;
  // The files of the prefix, by the time they were used last.
  std::vector<std::pair<std::pair<std::int64_t, std::int64_t>, std::string>> files;
  for (std::string& name : names) {
    system::FileFacts facts;
    if (name.starts_with(prefix) && directory->Facts(name, facts) == 0 &&
        facts.kind == system::FileKind::kRegular && facts.own)
      files.emplace_back(std::pair(facts.modified_seconds, facts.modified_nanoseconds),
                         std::move(name));
  }
  if (files.size() <= keep)
    return;
  // Newest first, seconds before nanoseconds: with `keep` 2 and times of 30, 10 and 20 seconds,
  // the file of 10 is removed.
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t i = keep; i < files.size(); ++i)
    directory->Remove(files[i].second);
}

}  // namespace lentar::backends::pdf
