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
  physical_end_ = changed_ = false;
  error_ = 0;
  bytes_read_ = 0;
  if (const int error = io_.Open(path, handle_); error != 0)
    return error;
  platform::FileStatus status;
  int error = io_.Status(handle_, status);
  if (error == 0 && first_ && status.identity != first_->identity)
    error = kFileReplaced;
  if (error != 0) {
    io_.Close(handle_);
    return error;
  }
  // Every copy is of the file as the first copy found it: one written to since then reads
  // as changed, a read error.
  path_ = path;
  if (first_)
    changed_ = WrittenSince(status);
  else
    first_ = status;
  open_ = true;
  return 0;
}

SpoolFile::Standing SpoolFile::StandingAt(const std::string& path) {
  platform::FileStatus status;
  if (!first_ || io_.PathStatus(path, status) != 0 || status.identity != first_->identity)
    return Standing::kElsewhere;
  return status.size == first_->size && status.times == first_->times ? Standing::kAsFirstFound
                                                                      : Standing::kChanged;
}

bool SpoolFile::WrittenSince(const platform::FileStatus& status) {
  if (status.size != first_->size || status.times.modified != first_->times.modified)
    return true;
  if (status.times.changed == first_->times.changed)
    return false;
  // The change time moves too when the file loses its name to a new report renamed onto
  // it, which leaves its data as it was; the next copy's Open and the erase find that.
  return StandingAt(path_) == Standing::kChanged;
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
  pos_ = len_ = 0;
  std::size_t count = 0;
  if (const int error = io_.Read(handle_, buffer_.data(), buffer_.size(), count); error != 0)
    return error;
  // What was read is given out only while the file is still as the first copy found it: a
  // report written into it meanwhile would come out mixed with the one being printed. Bytes
  // read before a change were checked after their own read.
  platform::FileStatus status;
  if (const int error = io_.Status(handle_, status); error != 0)
    return error;
  if (WrittenSince(status) || (count == 0 && bytes_read_ < first_->size)) {
    changed_ = physical_end_ = true;
    return 0;
  }
  len_ = count;
  bytes_read_ += count;
  physical_end_ = count == 0;
  return 0;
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
