#include "backends/files/file_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/printer.h"

namespace lentar::platform {

FileSink::FileSink(std::string directory, std::string base_name)
    : FileSink(std::move(directory), [base = std::move(base_name)](int n) {
        return n == 1 ? base + ".pdf" : base + "-" + std::to_string(n) + ".pdf";
      }) {}

FileSink::FileSink(std::string directory, Namer namer)
    : directory_(directory.empty() ? std::string(".") : std::move(directory)),
      namer_(std::move(namer)) {}

FileSink::~FileSink() {
  AbortDocument();
}

void FileSink::Fail(const std::string& what, int error) {
  const std::string message = what + ": " + std::strerror(error);
  AbortDocument();
  throw PrinterError(message);
}

void FileSink::BeginDocument() {
  AbortDocument();
  std::string temp = directory_ + "/.lentar-XXXXXX.part";
  fd_ = ::mkostemps(temp.data(), 5, O_CLOEXEC);
  if (fd_ < 0)
    Fail("cannot write a document into " + directory_, errno);
  temp_path_ = temp;
  // The temporary file is private; the document gets the permissions of a new file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd_, 0666 & ~mask);
}

void FileSink::Write(const unsigned char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd_, data, size);
    if (written < 0) {
      if (errno == EINTR)
        continue;
      Fail("cannot write a document into " + directory_, errno);
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void FileSink::EndDocument() {
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0)
    Fail("cannot write a document into " + directory_, errno);
  // link() fails on an existing name, where rename() would replace the file.
  for (int n = 1;; ++n) {
    const std::string name = namer_(n);
    if (name.empty())
      Fail("cannot name a document in " + directory_, EEXIST);
    const std::string path = directory_ + "/" + name;
    if (::link(temp_path_.c_str(), path.c_str()) == 0) {
      last_path_ = path;
      break;
    }
    if (errno != EEXIST)
      Fail("cannot name the document " + path, errno);
  }
  ::unlink(temp_path_.c_str());
  temp_path_.clear();
}

void FileSink::AbortDocument() noexcept {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_path_.empty()) {
    ::unlink(temp_path_.c_str());
    temp_path_.clear();
  }
}

}  // namespace lentar::platform
