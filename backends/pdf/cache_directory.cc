/*
 * Keeps cache files in one directory that must belong to the effective user. Directory opens it on
 * first use and holds the descriptor; Read, Write, Touch and Prune ask for that descriptor first
 * and do nothing when they get -1. Only Write asks for a missing directory to be made. Making it
 * is tried once per object, so a directory refused stays refused. Prune goes by the modification
 * times that Write and Touch leave on the files.
 */
#include "backends/pdf/cache_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <utility>
#include <vector>

namespace lentar::backends::pdf {
namespace {

// The directory at `path` if it is one of the user's own, not a link; none otherwise, with
// errno ENOENT only where nothing is there.
system::UniqueFd OpenOwnDirectory(const std::string& path) {
  system::UniqueFd directory(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!directory)
    return directory;
  struct stat status {};
  if (::fstat(directory.fd(), &status) != 0 || !S_ISDIR(status.st_mode) ||
      status.st_uid != ::geteuid()) {
    directory.Reset();
    // Set after Reset, whose close could change errno: Directory must not see ENOENT here, or it
    // would take the refused directory for a missing one.
    errno = EACCES;
  }
  return directory;
}

bool OwnRegularFile(int fd, std::size_t max_size) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
         static_cast<std::uint64_t>(status.st_size) <= max_size;
}

// One write may take only part of the data, so the rest is offered again. Empty data succeeds
// without a write.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t put = ::write(fd, data.data(), data.size());
    if (put < 0 && errno == EINTR)
      continue;
    if (put <= 0)
      return false;
    data.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

int CacheDirectory::Directory(bool make) {
  if (directory_)
    return directory_.fd();
  if (path_.empty())
    return -1;
  if (!opened_) {
    opened_ = true;
    directory_ = OpenOwnDirectory(path_);
    missing_ = !directory_ && errno == ENOENT;
  }
  // A Read may have come first and found nothing; missing_ remembers that, so a later Write can
  // still make the directory.
  if (directory_ || !missing_ || !make || made_)
    return directory_ ? directory_.fd() : -1;
  // $XDG_CACHE_HOME or ~/.cache, then the directory itself; tried once.
  made_ = true;
  const std::size_t slash = path_.find_last_of('/');
  if (slash != std::string::npos && slash > 0)
    ::mkdir(path_.substr(0, slash).c_str(), 0700);
  ::mkdir(path_.c_str(), 0700);
  // The results of mkdir are not looked at: this opening decides, with the same check of owner and
  // link, even if another process made the directory meanwhile.
  directory_ = OpenOwnDirectory(path_);
  return directory_ ? directory_.fd() : -1;
}

bool CacheDirectory::Read(std::string_view name, std::string& contents, std::size_t max_size) {
  const int directory = Directory(false);
  if (directory < 0)
    return false;
  const system::UniqueFd file(::openat(directory, std::string(name).c_str(),
                                       O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (!file || !OwnRegularFile(file.fd(), max_size))
    return false;
  contents.clear();
  std::array<char, 16384> buffer;
  while (true) {
    const ssize_t got = ::read(file.fd(), buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return got == 0;
    contents.append(buffer.data(), static_cast<std::size_t>(got));
    // The file may have grown since its size was checked, so the bytes read are counted too. On
    // this return contents keeps what was read so far.
    if (contents.size() > max_size)
      return false;
  }
}

void CacheDirectory::Write(std::string_view name, std::string_view contents) {
  const int directory = Directory(true);
  if (directory < 0)
    return;
  const std::string target(name);
  // A name of its own for the new file, renamed over the old one when complete.
  const auto unique = std::chrono::steady_clock::now().time_since_epoch().count();
  // With the target faces, process 12 and a clock count of 500, the names tried are
  // faces.12-500.new, then faces.12-501.new. O_EXCL makes a name already there fail with EEXIST;
  // after eight of them nothing is written.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::string temporary =
        target + "." + std::to_string(::getpid()) + "-" + std::to_string(unique + attempt) + ".new";
    system::UniqueFd file(::openat(directory, temporary.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file) {
      if (errno == EEXIST)
        continue;
      return;
    }
    // Close is checked before the rename, since some file systems report a failed write only then,
    // and an incomplete file must not replace the old one.
    const bool written = WriteAll(file.fd(), contents) && file.Close() == 0;
    if (!written || ::renameat(directory, temporary.c_str(), directory, target.c_str()) != 0)
      ::unlinkat(directory, temporary.c_str(), 0);
    return;
  }
}

void CacheDirectory::Touch(std::string_view name) {
  const int directory = Directory(false);
  if (directory >= 0)
    ::utimensat(directory, std::string(name).c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
}

void CacheDirectory::Prune(std::string_view prefix, std::size_t keep) {
  const int directory = Directory(false);
  if (directory < 0)
    return;
  // The listing reads a descriptor of its own, which closedir closes.
  DIR* listing = ::fdopendir(::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A failed openat passes -1 on, which fdopendir refuses, so this one test covers both calls.
  if (listing == nullptr)
    return;
  std::vector<std::pair<struct timespec, std::string>> files;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name(entry->d_name);
    struct stat status {};
    if (name.starts_with(prefix) &&
        ::fstatat(directory, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode) && status.st_uid == ::geteuid())
      files.emplace_back(status.st_mtim, std::string(name));
  }
  ::closedir(listing);
  if (files.size() <= keep)
    return;
  // Newest first: with five files and a keep of 2, those at 0 and 1 stay and those at 2 to 4 are
  // removed.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    return std::pair(a.first.tv_sec, a.first.tv_nsec) > std::pair(b.first.tv_sec, b.first.tv_nsec);
  });
  for (std::size_t i = keep; i < files.size(); ++i)
    ::unlinkat(directory, files[i].second.c_str(), 0);
}

}  // namespace lentar::backends::pdf
