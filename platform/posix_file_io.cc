/*
 * Carries out file operations with POSIX calls, returning errno's value on failure, through one
 * instance shared by all callers.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_io.h"

namespace lentar::platform {
namespace {

class PosixFileIo final : public FileIo {
 public:
  int Open(const std::string& path, Handle& handle) override {
    int fd;
    // A signal can interrupt the call before it completes; that is no failure of the file, so it
    // is tried again.
    do {
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
      return errno;
    handle = fd;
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

  // Not retried on EINTR: Linux has released the descriptor by then, and its number may already
  // belong to another file.
  int Close(Handle handle) override { return ::close(handle) == 0 ? 0 : errno; }

  int Erase(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }
};

}  // namespace

FileIo& SystemFileIo() {
  static PosixFileIo io;
  return io;
}

std::FILE* CreateOutputFile(const std::string& path) {
  return std::fopen(path.c_str(), "wb");
}

}  // namespace lentar::platform
