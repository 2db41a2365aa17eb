#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/file_io.h"
#include "system/win32/text_win32.h"

namespace lentar::platform {
namespace {

// The run-time library's descriptors over UTF-16 paths, so that every file name the host
// can pass is reachable, whatever the system's ANSI code page.
class Win32FileIo final : public FileIo {
 public:
  int Open(const std::string& path, Handle& handle) override {
    const int fd = ::_wopen(Utf8ToWide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0)
      return errno;
    handle = fd;
    return 0;
  }

  int Read(Handle handle, unsigned char* buffer, std::size_t size, std::size_t& count) override {
    // One read returns at most what an int counts.
    const auto chunk = static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX));
    const int got = ::_read(handle, buffer, chunk);
    if (got < 0) {
      count = 0;
      return errno;
    }
    count = static_cast<std::size_t>(got);
    return 0;
  }

  int Close(Handle handle) override { return ::_close(handle) == 0 ? 0 : errno; }

  int Erase(const std::string& path) override {
    return ::_wunlink(Utf8ToWide(path).c_str()) == 0 ? 0 : errno;
  }
};

}  // namespace

FileIo& SystemFileIo() {
  static Win32FileIo io;
  return io;
}

std::FILE* CreateOutputFile(const std::string& path) {
  return ::_wfopen(Utf8ToWide(path).c_str(), L"wb");
}

}  // namespace lentar::platform
