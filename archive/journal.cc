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
  const auto fail = [&path](int error) {
    throw ArchiveError("cannot write the journal " + path + ": " + Reason(error));
  };
  // A line is written whole or not at all: a termination signal waits until it is on disk.
  const system::TerminationSignalsHeld held;
  const FileLock lock(fd_.fd(), LOCK_EX);
  if (lock.error() != 0)
    fail(lock.error());
  // The journal is read through a descriptor of its own: the appending one may not read.
  const system::UniqueFd reader(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (!reader || ::fstat(reader.fd(), &info) != 0)
    fail(errno);
  off_t size = info.st_size;
  std::string last;
  if (size > 0) {
    if (const int error = ReadAt(reader.fd(), size - 1, 1, last); error != 0)
      fail(error);
    off_t start = 0;
    if (last != "\n") {
      // The unfinished line of a job killed while writing it, which no job wrote after.
      if (const int error = LineStart(reader.fd(), size, start); error != 0)
        fail(error);
      if (::ftruncate(fd_.fd(), start) != 0)
        fail(errno);
      size = start;
    }
  }
  entry.previous = std::string(kNoPreviousLine);
  if (size > 0) {
    off_t start = 0;
    if (const int error = LineStart(reader.fd(), size - 1, start); error != 0)
      fail(error);
    if (const int error =
            ReadAt(reader.fd(), start, static_cast<std::size_t>(size - 1 - start), last);
        error != 0) {
      fail(error);
    }
    entry.previous = Sha256Of(last);
  }
  name_files(entry);
  const std::string line = JournalLine(entry) + "\n";
  int error = 0;
  for (std::size_t done = 0; done < line.size() && error == 0;) {
    const ssize_t written = ::write(fd_.fd(), line.data() + done, line.size() - done);
    if (written < 0 && errno != EINTR)
      error = errno;
    else if (written > 0)
      done += static_cast<std::size_t>(written);
  }
  if (error == 0 && ::fdatasync(fd_.fd()) != 0)
    error = errno;
  if (error != 0) {
    // Neither a part of the line nor the files it would have named stay.
    static_cast<void>(::ftruncate(fd_.fd(), size));
    for (const ArchivedFile& file : entry.files)
      std::remove((directory_ + "/" + file.path).c_str());
    fail(error);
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
