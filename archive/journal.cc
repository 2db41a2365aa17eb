#include "archive/journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "archive/archive_error.h"
#include "archive/sha256.h"
#include "system/posix/termination_signals.h"

namespace lentar::archive {
namespace {

constexpr off_t kChunk = 4096;

std::string Reason(int error) {
  return std::strerror(error);
}

// Holds the lock `operation` (LOCK_EX, LOCK_SH) of the open file `fd` while it lives.
class FileLock {
 public:
  FileLock(int fd, int operation) : fd_(fd) {
    while ((error_ = ::flock(fd, operation) == 0 ? 0 : errno) == EINTR) {
    }
  }
  ~FileLock() {
    if (error_ == 0)
      ::flock(fd_, LOCK_UN);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // 0 when the lock is held, else why not.
  int error() const { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

// `size` bytes of `fd` from `offset`, or the error.
int ReadAt(int fd, off_t offset, std::size_t size, std::string& bytes) {
  bytes.resize(size);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t count =
        ::pread(fd, bytes.data() + done, size - done, offset + static_cast<off_t>(done));
    if (count < 0 && errno == EINTR)
      continue;
    if (count < 0)
      return errno;
    if (count == 0)
      break;
    done += static_cast<std::size_t>(count);
  }
  bytes.resize(done);
  return 0;
}

// The offset just after the last line end before `end` in `fd`: 0 when there is none.
int LineStart(int fd, off_t end, off_t& start) {
  std::string chunk;
  while (end > 0) {
    const off_t from = end > kChunk ? end - kChunk : 0;
    if (const int error = ReadAt(fd, from, static_cast<std::size_t>(end - from), chunk); error != 0)
      return error;
    const auto found = chunk.find_last_of('\n');
    if (found != std::string::npos) {
      start = from + static_cast<off_t>(found) + 1;
      return 0;
    }
    end = from;
  }
  start = 0;
  return 0;
}

// Removes what follows the last line end of the journal of `size` bytes, read by `reader`
// and appended to by `writer`: the unfinished line of a job killed while writing it, which
// no job wrote after. `size` becomes the size without it. Returns 0 or the error.
int CutUnfinishedLine(int reader, int writer, off_t& size) {
  if (size == 0)
    return 0;
  std::string last;
  if (const int error = ReadAt(reader, size - 1, 1, last); error != 0)
    return error;
  if (last == "\n")
    return 0;
  off_t start = 0;
  if (const int error = LineStart(reader, size, start); error != 0)
    return error;
  if (::ftruncate(writer, start) != 0)
    return errno;
  size = start;
  return 0;
}

// The hash of the last line of the journal of `size` bytes, which ends in a line end, into
// `hash`: kNoPreviousLine for an empty one. Returns 0 or the error.
int LastLineHash(int reader, off_t size, std::string& hash) {
  hash = std::string(kNoPreviousLine);
  if (size == 0)
    return 0;
  off_t start = 0;
  if (const int error = LineStart(reader, size - 1, start); error != 0)
    return error;
  std::string last;
  if (const int error = ReadAt(reader, start, static_cast<std::size_t>(size - 1 - start), last);
      error != 0) {
    return error;
  }
  hash = Sha256Of(last);
  return 0;
}

// Writes all of `bytes` to `fd`. Returns 0 or the error.
int WriteWhole(int fd, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno != EINTR)
      return errno;
    if (written > 0)
      done += static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace

std::string JournalPath(const std::string& directory) {
  return directory + "/" + kJournalName;
}

JournalWriter::JournalWriter(std::string directory)
    : directory_(std::move(directory)),
      fd_(::open(JournalPath(directory_).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC,
                 0666)) {
  if (!fd_)
    throw ArchiveError("cannot write the journal " + JournalPath(directory_) + ": " +
                       Reason(errno));
}

void JournalWriter::Append(JournalEntry entry,
                           const std::function<void(JournalEntry&)>& name_files) {
  const std::string path = JournalPath(directory_);
  const auto check = [&path](int error) {
    if (error != 0)
      throw ArchiveError("cannot write the journal " + path + ": " + Reason(error));
  };
  // A line is written whole or not at all: a termination signal waits until it is on disk.
  const system::TerminationSignalsHeld held;
  const FileLock lock(fd_.fd(), LOCK_EX);
  check(lock.error());
  // The journal is read through a descriptor of its own: the appending one may not read.
  const system::UniqueFd reader(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  check(!reader || ::fstat(reader.fd(), &info) != 0 ? errno : 0);
  off_t size = info.st_size;
  check(CutUnfinishedLine(reader.fd(), fd_.fd(), size));
  check(LastLineHash(reader.fd(), size, entry.previous));
  name_files(entry);
  const std::string line = JournalLine(entry) + "\n";
  int error = WriteWhole(fd_.fd(), line);
  if (error == 0 && ::fdatasync(fd_.fd()) != 0)
    error = errno;
  if (error != 0) {
    // Neither a part of the line nor the files it would have named stay.
    static_cast<void>(::ftruncate(fd_.fd(), size));
    for (const ArchivedFile& file : entry.files)
      std::remove((directory_ + "/" + file.path).c_str());
    check(error);
  }
}

void ReadJournal(const std::string& directory,
                 const std::function<void(const JournalText&)>& read) {
  const std::string path = JournalPath(directory);
  const system::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  JournalText text;
  if (!fd) {
    if (errno != ENOENT)
      throw ArchiveError("cannot read the journal " + path + ": " + Reason(errno));
    read(text);
    return;
  }
  const FileLock lock(fd.fd(), LOCK_SH);
  if (lock.error() != 0)
    throw ArchiveError("cannot read the journal " + path + ": " + Reason(lock.error()));
  std::string bytes;
  std::string chunk;
  for (off_t offset = 0;; offset += static_cast<off_t>(chunk.size())) {
    if (const int error = ReadAt(fd.fd(), offset, 1 << 16, chunk); error != 0)
      throw ArchiveError("cannot read the journal " + path + ": " + Reason(error));
    if (chunk.empty())
      break;
    bytes += chunk;
  }
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
    text.lines.push_back(bytes.substr(start, end - start));
  text.unfinished_line = start < bytes.size();
  read(text);
}

}  // namespace lentar::archive
