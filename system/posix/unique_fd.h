// The one owner of an open file descriptor: it closes the descriptor when it goes, so that
// no path out of a function (an early return, an exception) leaves one open.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace lentar::system {

class UniqueFd {
 public:
  UniqueFd() = default;
  // Owns `fd`; a negative one (a failed open) is none.
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = other.Release();
    }
    return *this;
  }
  ~UniqueFd() { Reset(); }

  int fd() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

  // Closes the descriptor now, if there is one. errno stays what it was, so that an owner
  // that goes on a failure's way out keeps the failure's error.
  void Reset() noexcept {
    if (fd_ < 0)
      return;
    const int error = errno;
    ::close(Release());
    errno = error;
  }
  // Closes the descriptor now and tells how that went: 0, or the error of the close (a write
  // that the file system reports only then). The descriptor is gone either way; 0 when
  // there is none.
  int Close() noexcept {
    if (fd_ < 0)
      return 0;
    return ::close(Release()) == 0 ? 0 : errno;
  }
  // Gives the descriptor up, to be closed by the caller; -1 when there is none.
  int Release() noexcept { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

}  // namespace lentar::system
