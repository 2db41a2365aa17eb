/*
 * Carries out file, directory, lock and mapping operations through POSIX and Linux calls, and
 * reports a failure as an errno value, with 0 for success. Opening and asking for facts by path or
 * by a name within a Directory go through the same helpers, which take a directory descriptor; for
 * a path that is AT_FDCWD. A Directory thus keeps working on the directory it opened, even when
 * that is renamed meanwhile. Opened descriptors are handed over as File objects, on which reads,
 * writes, locks and mappings then work.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "system/file.h"

namespace lentar::system {
namespace {

// The directory handle of the calls that take a name relative to one, for a path.
constexpr int kWorkingDirectory = AT_FDCWD;
// How often a lock that another holds is asked for again, while waiting for it.
constexpr auto kLockRetry = std::chrono::milliseconds(10);

int Descriptor(const File& file) {
  return static_cast<int>(file.native());
}

// 0, or errno when `result` tells a failure.
int ErrorOf(int result) {
  // A successful call may leave an old errno in place, so it is read only after a failure. No
  // other system call may come between the one that gave `result` and this.
  return result == 0 ? 0 : errno;
}

FileFacts FactsOf(const struct stat& status) {
  FileFacts facts;
  // A symbolic link that was not followed is neither of the first two, so it counts as kOther.
  facts.kind = S_ISREG(status.st_mode)   ? FileKind::kRegular
               : S_ISDIR(status.st_mode) ? FileKind::kDirectory
                                         : FileKind::kOther;
  facts.own = status.st_uid == ::geteuid();
  // An inode number is unique only within its device, so both are needed to tell files apart. Two
  // hard links to one file have the same identity.
  facts.identity = {static_cast<std::uint64_t>(status.st_dev),
                    static_cast<std::uint64_t>(status.st_ino)};
  facts.size = static_cast<std::uint64_t>(status.st_size);
  facts.modified_seconds = status.st_mtim.tv_sec;
  facts.modified_nanoseconds = status.st_mtim.tv_nsec;
  // Drops the file type and keeps the permissions with setuid, setgid and sticky: a directory's
  // 042750 becomes 02750.
  facts.mode = static_cast<unsigned>(status.st_mode) & 07777U;
  facts.links = static_cast<std::uint64_t>(status.st_nlink);
  return facts;
}

// With Links::kRefuse a link is not an error here, unlike in the opens: the facts are those of the
// link itself. `facts` is left as it was on failure.
int FactsAt(int directory, const std::string& name, Links links, FileFacts& facts) {
  struct stat status {};
  if (::fstatat(directory, name.c_str(), &status,
                links == Links::kRefuse ? AT_SYMLINK_NOFOLLOW : 0) != 0)
    return errno;
  facts = FactsOf(status);
  return 0;
}

// Opens `name` (relative to `directory`) with `flags`, again when a signal interrupts.
int OpenAt(int directory, const std::string& name, int flags, File& file) {
  int opened;
  do {
    // The mode counts only when `flags` has O_CREAT, and the umask can narrow it. O_CLOEXEC is set
    // in the open itself, so that a program started by another thread at that moment cannot
    // inherit the descriptor.
    opened = ::openat(directory, name.c_str(), flags | O_CLOEXEC, 0600);
  } while (opened < 0 && errno == EINTR);
  if (opened < 0)
    return errno;
  file = File(opened);
  return 0;
}

// Keeps `opened` as `file` when it is a regular file, which it is made to wait for again
// (it was opened without waiting, so that a FIFO cannot block the open).
int KeepRegular(File& opened, File& file) {
  FileFacts facts;
  // The kind is asked of the open descriptor, not of the name, which could meanwhile stand for
  // another file.
  if (const int status = opened.Facts(facts); status != 0)
    return status;
  if (facts.kind != FileKind::kRegular)
    return facts.kind == FileKind::kDirectory ? EISDIR : EINVAL;
  const int fd = Descriptor(opened);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file = std::move(opened);
  return 0;
}

// The regular file `name` for reading: opened without waiting, so that a FIFO cannot block
// it, and refused before it is read when it is something else.
int OpenRegularAt(int directory, const std::string& name, Links links, File& file) {
  // Opened into a local File, so that `file` changes only once KeepRegular has accepted what was
  // opened.
  File opened;
  const int error =
      OpenAt(directory, name,
             O_RDONLY | O_NONBLOCK | O_NOCTTY | (links == Links::kRefuse ? O_NOFOLLOW : 0), opened);
  if (error != 0)
    return error;
  return KeepRegular(opened, file);
}

// Makes `directory` of the group of `parent` and with its permissions and setgid.
int ShareLike(const File& parent, const File& directory) {
  FileFacts facts;
  if (const int error = parent.Facts(facts); error != 0)
    return error;
  struct stat status {};
  if (::fstat(Descriptor(parent), &status) != 0)
    return errno;
  // A group the user is no member of is not given; the directory keeps the user's own.
  static_cast<void>(::fchown(Descriptor(directory), static_cast<uid_t>(-1), status.st_gid));
  // The mode comes after the group, so that the group permissions are not first given to the
  // user's own group. fchmod is not narrowed by the umask as mkdir is. A parent of 0750 gives
  // 02750, and setgid makes new entries take the directory's group.
  return ErrorOf(::fchmod(Descriptor(directory), (facts.mode & 0777U) | S_ISGID));
}

int OpenDirectoryAt(int directory, const std::string& name, Links links, File& file) {
  return OpenAt(directory, name,
                O_RDONLY | O_DIRECTORY | (links == Links::kRefuse ? O_NOFOLLOW : 0), file);
}

int CreateExclusiveAt(int directory, const std::string& name, File& file) {
  // O_EXCL fails with EEXIST when anything has the name, even a dangling link, so a file that is
  // opened here is always a new one.
  return OpenAt(directory, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, file);
}

}  // namespace

// May give fewer bytes than asked for. A return of 0 with a `count` of 0 means the end of the file
// when `size` is not 0.
int File::Read(char* buffer, std::size_t size, std::size_t& count) {
  ssize_t got;
  do {
    got = ::read(Descriptor(*this), buffer, size);
  } while (got < 0 && errno == EINTR);
  count = got < 0 ? 0 : static_cast<std::size_t>(got);
  return got < 0 ? errno : 0;
}

// Leaves the file's position alone, so it can be mixed with Read without disturbing it.
int File::ReadAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& count) {
  ssize_t got;
  do {
    got = ::pread(Descriptor(*this), buffer, size, static_cast<off_t>(offset));
  } while (got < 0 && errno == EINTR);
  count = got < 0 ? 0 : static_cast<std::size_t>(got);
  return got < 0 ? errno : 0;
}

// A write may take only part of the data: of 10 bytes with 4 taken, the loop goes on with the last
// 6. After an error, an earlier part may already be in the file.
int File::Write(std::string_view data) {
  while (!data.empty()) {
    const ssize_t put = ::write(Descriptor(*this), data.data(), data.size());
    if (put < 0 && errno == EINTR)
      continue;
    if (put < 0)
      return errno;
    // Without this, a write that takes nothing would be repeated without end.
    if (put == 0)
      return EIO;
    data.remove_prefix(static_cast<std::size_t>(put));
  }
  return 0;
}

int File::Facts(FileFacts& facts) const {
  struct stat status {};
  if (::fstat(Descriptor(*this), &status) != 0)
    return errno;
  facts = FactsOf(status);
  return 0;
}

int File::Sync() {
  return ErrorOf(::fsync(Descriptor(*this)));
}

int File::Truncate(std::uint64_t size) {
  return ErrorOf(::ftruncate(Descriptor(*this), static_cast<off_t>(size)));
}

int File::Close() {
  if (native_ == kNone)
    return 0;
  // The descriptor is given up before the result is known, and close is not repeated after EINTR:
  // Linux has freed the number by then, and another thread may already have it.
  return ErrorOf(::close(static_cast<int>(Release())));
}

int OpenForReading(const std::string& path, Links links, File& file) {
  return OpenRegularAt(kWorkingDirectory, path, links, file);
}

int CreateExclusive(const std::string& path, File& file) {
  return CreateExclusiveAt(kWorkingDirectory, path, file);
}

// Replaces an existing file at `to` in one step: others see either the old file or the new one.
int Rename(const std::string& from, const std::string& to) {
  return ErrorOf(::rename(from.c_str(), to.c_str()));
}

int MakeDirectory(const std::string& path) {
  return ErrorOf(::mkdir(path.c_str(), 0700));
}

int PathFacts(const std::string& path, Links links, FileFacts& facts) {
  return FactsAt(kWorkingDirectory, path, links, facts);
}

int Directory::Open(const std::string& path, Links links, Directory& directory) {
  return OpenDirectoryAt(kWorkingDirectory, path, links, directory.file_);
}

int Directory::OpenDirectory(const std::string& name, Directory& directory) const {
  return OpenDirectoryAt(Descriptor(file_), name, Links::kRefuse, directory.file_);
}

int Directory::MakeDirectory(const std::string& name) const {
  return ErrorOf(::mkdirat(Descriptor(file_), name.c_str(), 0700));
}

int Directory::OpenForReading(const std::string& name, File& file) const {
  return OpenRegularAt(Descriptor(file_), name, Links::kRefuse, file);
}

int Directory::CreateExclusive(const std::string& name, File& file) const {
  return CreateExclusiveAt(Descriptor(file_), name, file);
}

int Directory::Rename(const std::string& from, const std::string& to) const {
  const int directory = Descriptor(file_);
  return ErrorOf(::renameat(directory, from.c_str(), directory, to.c_str()));
}

int Directory::Remove(const std::string& name) const {
  // Without AT_REMOVEDIR this refuses directories; a link is removed itself, not its target.
  return ErrorOf(::unlinkat(Descriptor(file_), name.c_str(), 0));
}

int Directory::Touch(const std::string& name) const {
  // A null time sets both the access and the modification time to now, on a link itself where the
  // name is one.
  return ErrorOf(::utimensat(Descriptor(file_), name.c_str(), nullptr, AT_SYMLINK_NOFOLLOW));
}

int Directory::Facts(const std::string& name, FileFacts& facts) const {
  return FactsAt(Descriptor(file_), name, Links::kRefuse, facts);
}

int Directory::List(std::vector<std::string>& names) const {
  // The listing reads a descriptor of its own, which closedir closes.
  File listed;
  // Opening "." anew, rather than duplicating the descriptor, gives a reading position of its own,
  // so each listing starts at the beginning.
  if (const int error = OpenAt(Descriptor(file_), ".", O_RDONLY | O_DIRECTORY, listed); error != 0)
    return error;
  DIR* listing = ::fdopendir(Descriptor(listed));
  if (listing == nullptr)
    return errno;
  // From here the DIR owns the descriptor; left in `listed` too, it would have two owners.
  listed.Release();
  names.clear();
  // readdir returns null both at the end and on failure, and only errno tells them apart, so it is
  // cleared first. After a failure, `names` holds the entries read so far.
  errno = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name(entry->d_name);
    if (name != "." && name != "..")
      names.emplace_back(name);
  }
  // Saved before closedir, which may change errno.
  const int error = errno;
  ::closedir(listing);
  return error;
}

// Tries to create first, because O_EXCL tells whether this call made the file. Only a new file
// gets the directory's group and `mode`; an existing one keeps its own.
int Directory::OpenForAppending(const std::string& name, unsigned mode, File& file) const {
  constexpr int kFlags = O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  File opened;
  int error = OpenAt(Descriptor(file_), name, kFlags | O_CREAT | O_EXCL, opened);
  if (error == 0) {
    // A group that cannot be given is no failure, but a mode that cannot be set is.
    struct stat status {};
    if (::fstat(Descriptor(file_), &status) == 0)
      static_cast<void>(::fchown(Descriptor(opened), static_cast<uid_t>(-1), status.st_gid));
    error = ErrorOf(::fchmod(Descriptor(opened), mode));
  } else if (error == EEXIST) {
    // O_NOFOLLOW matters here: EEXIST is also what a link gives, and this open then refuses it.
    error = OpenAt(Descriptor(file_), name, kFlags, opened);
  }
  if (error != 0)
    return error;
  return KeepRegular(opened, file);
}

int Directory::OpenOrMakeSharedDirectory(const std::string& name, Directory& directory) const {
  const int parent = Descriptor(file_);
  int error = OpenDirectoryAt(parent, name, Links::kRefuse, directory.file_);
  // Also returns 0 here for a directory that exists already, whose group and mode are left alone.
  if (error != ENOENT)
    return error;
  // Made under a name of its own, shared, then given its name where none is.
  const std::string part = ".lentar-dir-" + std::to_string(::getpid()) + "-" + name;
  // Clears an empty directory left by an earlier process of the same number; for process 4711 and
  // the name "cache" it is ".lentar-dir-4711-cache". Mostly there is none, so the result is
  // ignored.
  static_cast<void>(::unlinkat(parent, part.c_str(), AT_REMOVEDIR));
  error = ErrorOf(::mkdirat(parent, part.c_str(), 0700));
  Directory made;
  if (error == 0)
    error = OpenDirectoryAt(parent, part, Links::kRefuse, made.file_);
  if (error == 0)
    error = ShareLike(file_, made.file_);
  if (error == 0)
    error = ErrorOf(::renameat2(parent, part.c_str(), parent, name.c_str(), RENAME_NOREPLACE));
  if (error == 0) {
    // The descriptor in `made` refers to the directory, not its name, so it stays right after the
    // rename.
    directory = std::move(made);
    return 0;
  }
  ::unlinkat(parent, part.c_str(), AT_REMOVEDIR);
  // Another made it meanwhile.
  if (error == EEXIST || error == ENOTEMPTY)
    return OpenDirectoryAt(parent, name, Links::kRefuse, directory.file_);
  // A file system that cannot rename so (or a name of its own taken, as by another
  // machine's process of the same number) has it made in place, shared by its maker.
  const bool own = ::mkdirat(parent, name.c_str(), 0700) == 0;
  if (!own && errno != EEXIST)
    return errno;
  error = OpenDirectoryAt(parent, name, Links::kRefuse, directory.file_);
  // Only the maker sets the group and mode; a directory that another made first is just opened.
  return error == 0 && own ? ShareLike(file_, directory.file_) : error;
}

int Directory::SetMode(const std::string& name, unsigned mode) const {
  return ErrorOf(::fchmodat(Descriptor(file_), name.c_str(), mode, 0));
}

int Directory::Exchange(const std::string& first, const std::string& second) const {
  const int directory = Descriptor(file_);
  // Swaps the two names in one step, so neither is missing at any moment; both must exist.
  return ErrorOf(::renameat2(directory, first.c_str(), directory, second.c_str(), RENAME_EXCHANGE));
}

int Directory::LinkFrom(const std::string& path, const std::string& name) const {
  // Fails with EEXIST when `name` is taken, where a rename would replace it. Both names must be on
  // one file system.
  return ErrorOf(::linkat(kWorkingDirectory, path.c_str(), Descriptor(file_), name.c_str(), 0));
}

int Directory::Link(const std::string& from, const std::string& to) const {
  const int directory = Descriptor(file_);
  return ErrorOf(::linkat(directory, from.c_str(), directory, to.c_str(), 0));
}

FileLock::FileLock(const File& file, LockMode mode, std::chrono::milliseconds wait) : file_(file) {
  const int operation = (mode == LockMode::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  // An interrupted try is repeated at once, a refused one after kLockRetry. The deadline is
  // checked after a try, so a wait of 0 still tries once, and one of 25 ms tries at about 0, 10,
  // 20 and 30 ms before it leaves EWOULDBLOCK in error_.
  while ((error_ = ErrorOf(::flock(Descriptor(file), operation))) == EINTR ||
         (error_ == EWOULDBLOCK && std::chrono::steady_clock::now() < deadline)) {
    if (error_ == EWOULDBLOCK)
      std::this_thread::sleep_for(kLockRetry);
  }
}

FileLock::~FileLock() {
  Release();
}

void FileLock::Release() {
  // An error_ of 0 means that the lock is held. The file must still be open here, since the unlock
  // goes through its descriptor.
  if (error_ == 0)
    ::flock(Descriptor(file_), LOCK_UN);
  // Makes a second Release, such as the destructor's after an explicit one, do nothing.
  error_ = EBADF;
}

int MappedFile::Map(const File& file, MappedFile& mapped) {
  FileFacts facts;
  if (const int error = file.Facts(facts); error != 0)
    return error;
  // mmap takes no length of 0, so an empty file is refused with EINVAL before it is tried.
  if (facts.size == 0)
    return EINVAL;
  const auto size = static_cast<std::size_t>(facts.size);
  void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, Descriptor(file), 0);
  if (data == MAP_FAILED)
    return errno;
  // `mapped` is replaced only now, so a failure above leaves it as it was. The new mapping does
  // not need `file` to stay open, and covers the size the file had when asked.
  mapped = MappedFile();
  mapped.data_ = static_cast<const char*>(data);
  mapped.size_ = size;
  return 0;
}

void MappedFile::Unmap() {
  if (data_ != nullptr)
    ::munmap(const_cast<char*>(data_), size_);
  // Cleared so that a second Unmap does not unmap addresses that may by then belong to something
  // else.
  data_ = nullptr;
  size_ = 0;
}

}  // namespace lentar::system
