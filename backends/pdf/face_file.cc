#include "backends/pdf/face_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "system/posix/unique_fd.h"

namespace lentar::backends::pdf {
namespace {

// The largest faces (of Chinese, Japanese and Korean) are some tens of megabytes.
constexpr off_t kMaxFaceSize = off_t{256} << 20;

FileStamp StampOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
          static_cast<std::int64_t>(status.st_size),
          static_cast<std::int64_t>(status.st_mtim.tv_sec),
          static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

}  // namespace

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
    return std::nullopt;
  return StampOf(status);
}

std::optional<FaceFile> ReadFaceFile(const std::string& path) {
  const system::UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat status {};
  if (!file || ::fstat(file.fd(), &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_size > kMaxFaceSize)
    return std::nullopt;
  FaceFile face{std::string(static_cast<std::size_t>(status.st_size), '\0'), StampOf(status)};
  std::size_t done = 0;
  while (done < face.data.size()) {
    const ssize_t got = ::read(file.fd(), face.data.data() + done, face.data.size() - done);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return std::nullopt;  // cut short while it was read, or unreadable
    done += static_cast<std::size_t>(got);
  }
  return face;
}

}  // namespace lentar::backends::pdf
