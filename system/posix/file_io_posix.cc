#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "system/posix/unique_fd.h"
#include "system/system_file_io.h"

namespace lentar::system {
namespace {

// A time of the file system's as one number, nanoseconds since the epoch (wrapping, which
// does not matter: times are only compared).
std::uint64_t TimeOf(const timespec& time) {
  return static_cast<std::uint64_t>(time.tv_sec) * 1000000000u +
         static_cast<std::uint64_t>(time.tv_nsec);
}

platform::FileStatus StatusOf(const struct stat& info) {
  return {{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)},
          static_cast<std::uint64_t>(info.st_size),
          {TimeOf(info.st_mtim), TimeOf(info.st_ctim)}};
}

class PosixFileIo final : public platform::FileIo {
 public:
  // Only regular files are opened. A FIFO, a device or a directory is refused: the first
  // would block the agent until a writer came, a device could be read without end and would
  // then be erased. The open does not wait, so that a FIFO cannot block it either.
  int Open(const std::string& path, Handle& handle) override {
    int opened;
    do {
      opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0)
      return errno;
    UniqueFd file(opened);
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode))
      return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ::fcntl(file.fd(), F_SETFL, ::fcntl(file.fd(), F_GETFL) & ~O_NONBLOCK);
    // The caller closes it, through Close.
    handle = file.Release();
    return 0;
  }

  int Read(Handle handle, unsigned char* buffer, std::size_t size, std::size_t& count) override {
    ssize_t got;
    do {
      got = ::read(handle, buffer, size);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      count = 0;
      return errno;
    }
    count = static_cast<std::size_t>(got);
    return 0;
  }

  int Close(Handle handle) override { return ::close(handle) == 0 ? 0 : errno; }

  int Status(Handle handle, platform::FileStatus& status) override {
    struct stat info {};
    if (::fstat(handle, &info) != 0)
      return errno;
    status = StatusOf(info);
    return 0;
  }

  int PathStatus(const std::string& path, platform::FileStatus& status) override {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
      return errno;
    status = StatusOf(info);
    return 0;
  }

  int Erase(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }
};

}  // namespace

platform::FileIo& SystemFileIo() {
  static PosixFileIo io;
  return io;
}

std::FILE* CreateOutputFile(const std::string& path) {
  return std::fopen(path.c_str(), "wb");
}

}  // namespace lentar::system
