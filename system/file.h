// Files opened by the system's own calls, for what the run-time library's streams cannot do:
// open a name without following a link, and refuse what is no regular file before reading
// it (a FIFO would wait for a writer, a device might never end); create a file only where
// nothing is; replace one whole by a rename; flush it to disk; lock it against the other
// processes that lock it; map it into memory. A Directory is opened once and its files are
// reached relative to it, so that no path that another user controls is followed later.
//
// Every operation reports failure by returning the error code of errno's kind (0 for
// success) instead of throwing, as platform::FileIo does; an object that failed to open is
// empty.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_io.h"

namespace lentar::system {

// Whether a name that is a symbolic link is followed, or refused (ELOOP).
enum class Links { kFollow, kRefuse };

enum class FileKind { kRegular, kDirectory, kOther };

// What a file is, at the time of asking.
struct FileFacts {
  FileKind kind = FileKind::kOther;
  bool own = false;  // owned by the user that the agent runs as
  platform::FileIdentity identity;
  std::uint64_t size = 0;
  // The last modification of its data, since 1970.
  std::int64_t modified_seconds = 0;
  std::int64_t modified_nanoseconds = 0;
  // Who may read, write and search it: the system's permission bits (rwx of the owner, the
  // group and the others, 0777, and setgid, 02000), where the system has them; 0 elsewhere.
  unsigned mode = 0;
  std::uint64_t links = 1;  // the names it has
};

// An open file, closed when the object goes.
class File {
 public:
  // The system's handle of an open file.
  using Native = std::intptr_t;
  static constexpr Native kNone = -1;

  File() = default;
  // Owns `native`, an open handle (kNone for none).
  explicit File(Native native) : native_(native) {}
  File(File&& other) noexcept : native_(other.Release()) {}
  File& operator=(File&& other) noexcept {
    if (this != &other) {
      Close();
      native_ = other.Release();
    }
    return *this;
  }
  ~File() { Close(); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  explicit operator bool() const { return native_ != kNone; }
  Native native() const { return native_; }

  // Reads up to `size` bytes from where the last read ended; `count` is what was read, 0 at
  // the end of the file.
  int Read(char* buffer, std::size_t size, std::size_t& count);
  // Reads up to `size` bytes from `offset`, the position of Read left as it is.
  int ReadAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& count);
  // Writes the whole of `data`.
  int Write(std::string_view data);
  int Facts(FileFacts& facts) const;
  // Returns once what was written is on the disk.
  int Sync();
  // Cuts the file (or extends it with zeros) to `size` bytes.
  int Truncate(std::uint64_t size);
  // Closes the file now and tells how that went (a write that the file system reports only
  // then); the file is closed either way.
  int Close();
  // Gives the handle up, to be closed by the caller; kNone when there is none.
  Native Release() { return std::exchange(native_, kNone); }

 private:
  Native native_ = kNone;
};

// The regular file `path`, for reading. Opening never waits: a FIFO or a device is refused
// (EINVAL), as is a directory (EISDIR), before anything is read.
int OpenForReading(const std::string& path, Links links, File& file);
// Creates the file `path` for writing, readable by the user only, where nothing is: EEXIST
// when something is, a link included.
int CreateExclusive(const std::string& path, File& file);
// Gives the file `from` the name `to` at once, replacing what was there.
int Rename(const std::string& from, const std::string& to);
// Makes the directory `path`, the user's only.
int MakeDirectory(const std::string& path);
int PathFacts(const std::string& path, Links links, FileFacts& facts);

// A directory opened once; the names given to its operations are of entries inside it, and
// a link there is never followed.
class Directory {
 public:
  Directory() = default;

  // The directory `path`: ENOTDIR when it is something else.
  static int Open(const std::string& path, Links links, Directory& directory);
  explicit operator bool() const { return static_cast<bool>(file_); }

  int OpenDirectory(const std::string& name, Directory& directory) const;
  int MakeDirectory(const std::string& name) const;
  // As OpenForReading and CreateExclusive above, inside the directory.
  int OpenForReading(const std::string& name, File& file) const;
  int CreateExclusive(const std::string& name, File& file) const;
  // Gives the entry `from` the name `to` at once, replacing what was there.
  int Rename(const std::string& from, const std::string& to) const;
  // Removes the entry `name`, which is no directory.
  int Remove(const std::string& name) const;
  // Marks the entry `name` modified now.
  int Touch(const std::string& name) const;
  int Facts(FileFacts& facts) const { return file_.Facts(facts); }
  int Facts(const std::string& name, FileFacts& facts) const;
  // The names of its entries but "." and "..", in no order.
  int List(std::vector<std::string>& names) const;

  // The regular file `name` for reading and appending, made where it is missing with the
  // permissions `mode` (whatever the user's default mask) and this directory's group: a
  // file that the users of a shared directory all append to. A link, a FIFO or a device is
  // refused without waiting, as by OpenForReading.
  int OpenForAppending(const std::string& name, unsigned mode, File& file) const;
  // The directory `name`, made where it is missing as this one is: its group, its
  // permissions (whatever the user's default mask) and setgid, so that a directory shared by
  // a group stays shared below; opened without following a link. It appears only complete:
  // made under another name and renamed, so that another user never finds it half made.
  int OpenOrMakeSharedDirectory(const std::string& name, Directory& directory) const;
  // Gives the entry `name` the permissions `mode`, whatever the user's default mask.
  int SetMode(const std::string& name, unsigned mode) const;
  // Gives the entries `first` and `second` each other's names in one step, so that nobody
  // finds either name missing meanwhile; EINVAL where the file system cannot.
  int Exchange(const std::string& first, const std::string& second) const;
  // Gives the file at `path` also the name `name` in this directory, where nothing is
  // (EEXIST else); a link at `path` is not followed.
  int LinkFrom(const std::string& path, const std::string& name) const;
  // Gives the entry `from` also the name `to`, where nothing is (EEXIST else).
  int Link(const std::string& from, const std::string& to) const;

 private:
  File file_;
};

enum class LockMode { kShared, kExclusive };

// Holds an advisory lock of the whole of an open file while it lives: the other processes
// that lock the file wait for it, and nobody else does.
class FileLock {
 public:
  // Waits at most `wait` for the lock (tries once when it is zero); error() tells why it is
  // not held: EWOULDBLOCK when another held it all that time.
  FileLock(const File& file, LockMode mode, std::chrono::milliseconds wait);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // 0 while the lock is held.
  int error() const { return error_; }
  // Lets go of the lock now.
  void Release();

 private:
  const File& file_;
  int error_ = 0;
};

// The whole of a file mapped into memory, read-only, while the object lives.
class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(MappedFile&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  MappedFile& operator=(MappedFile&& other) noexcept {
    if (this != &other) {
      Unmap();
      data_ = std::exchange(other.data_, nullptr);
      size_ = std::exchange(other.size_, 0);
    }
    return *this;
  }
  ~MappedFile() { Unmap(); }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // The whole of `file` as it is now; EINVAL when it is empty. What another process writes
  // into the file later may show.
  static int Map(const File& file, MappedFile& mapped);

  std::string_view data() const { return {data_, size_}; }

 private:
  void Unmap();

  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace lentar::system
