/*
 * Sweeps a directory for part files that dead jobs left, once per process for each spelling of its
 * path. A file goes only when it is over a day old and its lock is free, the lock that LockAsInUse
 * takes. What cannot be opened or locked is passed over without an error.
 */
#include "backends/files/stale_parts.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <memory>
#include <set>
#include <string_view>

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

}  // namespace

// The lock lasts until the open file's last descriptor closes, which happens for a killed process
// too.
void LockAsInUse(int fd) {
  ::flock(fd, LOCK_EX | LOCK_NB);
}

void RemoveStaleParts(const std::string& directory) {
  static std::set<std::string> swept;
  if (!swept.insert(directory).second)
    return;
  const std::unique_ptr<DIR, DirCloser> dir(::opendir(directory.c_str()));
  if (!dir)
    return;
  const int dir_fd = ::dirfd(dir.get());
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir.get())) {
    if (!IsPartName(entry->d_name))
      continue;
    // O_NONBLOCK keeps a FIFO of such a name from blocking the open, and O_NOFOLLOW refuses a
    // symbolic link.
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
