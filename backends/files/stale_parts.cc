#include "backends/files/stale_parts.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <memory>
#include <set>
#include <string_view>

#include "system/file.h"
#include "system/posix/unique_fd.h"

namespace lentar::backends::files {
namespace {

// Long past the longest job, so that only a killed job's files are old.
constexpr std::time_t kStaleSeconds = 24 * 60 * 60;

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

bool IsPartName(std::string_view name) {
  return name.starts_with(kPartPrefix) && name.ends_with(kPartSuffix) &&
         name.size() > std::string_view(kPartPrefix).size() + std::string_view(kPartSuffix).size();
}

// The directory of the records at `path`, made (with the one above it) where it is missing;
// empty unless it is a directory of the user's own, not a link.
system::Directory RecordDirectory(const std::string& path) {
  system::Directory directory;
  if (path.empty())
    return directory;
  if (system::Directory::Open(path, system::Links::kRefuse, directory) == ENOENT) {
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
      system::MakeDirectory(path.substr(0, slash));
    system::MakeDirectory(path);
    system::Directory::Open(path, system::Links::kRefuse, directory);
  }
  system::FileFacts facts;
  if (directory &&
      (directory.Facts(facts) != 0 || facts.kind != system::FileKind::kDirectory || !facts.own))
    return {};
  return directory;
}

// Whether the record `name` tells of a sweep less than a day ago: a regular file of the
// user's own, modified then.
bool SweptLately(const system::Directory& records, const std::string& name, std::time_t now) {
  system::FileFacts facts;
  return records.Facts(name, facts) == 0 && facts.kind == system::FileKind::kRegular && facts.own &&
         facts.links == 1 && facts.modified_seconds <= now &&
         now - facts.modified_seconds < kStaleSeconds;
}

// Marks the record `name` as of a sweep now.
void RecordSweep(const system::Directory& records, const std::string& name) {
  system::File file;
  if (records.CreateExclusive(name, file) == EEXIST)
    records.Touch(name);
}

}  // namespace

// The lock lasts until the open file's last descriptor closes, which happens for a killed process
// too.
void LockAsInUse(int fd) {
  ::flock(fd, LOCK_EX | LOCK_NB);
}

void RemoveStaleParts(const std::string& directory, const std::string& records_path) {
  static std::set<std::string> swept;
  if (!swept.insert(directory).second)
    return;
  const std::unique_ptr<DIR, DirCloser> dir(::opendir(directory.c_str()));
  if (!dir)
    return;
  const int dir_fd = ::dirfd(dir.get());
  const std::time_t now = std::time(nullptr);
  // The record of the directory is named by its identity, not by a path that may change.
  struct stat directory_info {};
  const system::Directory records =
      ::fstat(dir_fd, &directory_info) == 0 ? RecordDirectory(records_path) : system::Directory();
  const std::string record = "swept-" + std::to_string(directory_info.st_dev) + "-" +
                             std::to_string(directory_info.st_ino);
  if (records) {
    if (SweptLately(records, record, now))
      return;
    RecordSweep(records, record);
  }
  while (const dirent* entry = ::readdir(dir.get())) {
    if (!IsPartName(entry->d_name))
      continue;
    const system::UniqueFd file(
        ::openat(dir_fd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file)
      continue;
    struct stat info {};
    // The lock is free only when no job has the file open for writing.
    if (::fstat(file.fd(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        now - info.st_mtime > kStaleSeconds && ::flock(file.fd(), LOCK_EX | LOCK_NB) == 0) {
      ::unlinkat(dir_fd, entry->d_name, 0);
    }
  }
}

}  // namespace lentar::backends::files
