/*
 * Maps font files read-only into memory and stamps files so that a change can be noticed. StampOf
 * for a path and FaceFile::Open build the stamp through the same helper, so the two can be
 * compared. Open takes its stamp from the very descriptor it maps.
 */
#include "backends/pdf/face_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <utility>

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

std::optional<FaceFile> FaceFile::Open(const std::string& path) {
  const system::UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat status {};
  // An empty file is refused here because mmap fails for a length of 0.
  if (!file || ::fstat(file.fd(), &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_size <= 0 || status.st_size > kMaxFaceSize)
    return std::nullopt;
  const auto size = static_cast<std::size_t>(status.st_size);
  // The mapping stays valid once the descriptor is closed, so FaceFile keeps only the address and
  // the size.
  void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.fd(), 0);
  if (data == MAP_FAILED)
    return std::nullopt;
  return FaceFile(data, size, StampOf(status));
}

// The object moved from is left with a null address, which its destructor skips, so the mapping is
// removed once.
FaceFile::FaceFile(FaceFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(other.size_), stamp_(other.stamp_) {}

FaceFile::~FaceFile() {
  if (data_ != nullptr)
    ::munmap(data_, size_);
}

}  // namespace lentar::backends::pdf
