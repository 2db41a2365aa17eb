#include "spool/spool_file.h"

#include <algorithm>
#include <cstring>

namespace lentar::spool {

std::string ReadFailure(int error) {
  return std::string("read error in the spool file: ") + std::strerror(error);
}

SpoolFile::~SpoolFile() {
  Close();
}

int SpoolFile::Open(const std::string& path) {
  Close();
  pos_ = len_ = 0;
  physical_end_ = ended_short_ = false;
  error_ = 0;
  bytes_read_ = 0;
  if (const int error = io_.Open(path, handle_); error != 0)
    return error;
  platform::FileStatus status;
  int error = io_.Status(handle_, status);
  if (error == 0 && identity_ && status.identity != *identity_)
    error = kFileReplaced;
  if (error != 0) {
    io_.Close(handle_);
    return error;
  }
  // Every copy is of the file as the first copy found it: one cut short since then ends as
  // a read error too.
  if (!identity_)
    size_at_open_ = status.size;
  identity_ = status.identity;
  open_ = true;
  return 0;
}

bool SpoolFile::StillAt(const std::string& path) {
  platform::FileIdentity identity;
  return identity_ && io_.Identify(path, identity) == 0 && identity == *identity_;
}

int SpoolFile::Close() {
  if (!open_)
    return 0;
  open_ = false;
  return io_.Close(handle_);
}

int SpoolFile::Fill() {
  if (pos_ < len_ || physical_end_ || !open_)
    return 0;
  std::size_t count = 0;
  const int error = io_.Read(handle_, buffer_.data(), buffer_.size(), count);
  pos_ = 0;
  len_ = count;
  bytes_read_ += count;
  if (error == 0 && count == 0) {
    physical_end_ = true;
    ended_short_ = bytes_read_ < size_at_open_;
  }
  return error;
}

std::uint8_t SpoolFile::ReadChar() {
  if (const int error = Fill(); error != 0) {
    error_ = error;
    return kCtrlZ;
  }
  if (pos_ >= len_)
    return kCtrlZ;
  const std::uint8_t byte = buffer_[pos_];
  if (byte != kCtrlZ)
    ++pos_;
  return byte;
}

int SpoolFile::Skip(std::uint64_t count) {
  while (count > 0) {
    if (const int error = Fill(); error != 0)
      return error;
    if (pos_ >= len_)
      return 0;
    const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(count, len_ - pos_));
    pos_ += step;
    count -= step;
  }
  return 0;
}

int SpoolFile::FetchError() {
  const int error = error_;
  error_ = 0;
  return error;
}

bool SpoolFile::AtEnd() {
  if (const int error = Fill(); error != 0) {
    throw IoError(ReadFailure(error));
  }
  return pos_ >= len_ || buffer_[pos_] == kCtrlZ;
}

}  // namespace lentar::spool
