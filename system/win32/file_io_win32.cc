#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "system/system_file_io.h"
#include "system/win32/error_win32.h"
#include "system/win32/text_win32.h"

namespace lentar::system {
namespace {

// The volume's serial number and the file index of the open file `file`, its size, and the
// times of its last write and of its last change (of its data or its attributes).
int Describe(HANDLE file, platform::FileStatus& status) {
  BY_HANDLE_FILE_INFORMATION info;
  FILE_BASIC_INFO times;
  if (!::GetFileInformationByHandle(file, &info) ||
      !::GetFileInformationByHandleEx(file, FileBasicInfo, &times, sizeof times)) {
    return ErrnoOf(::GetLastError());
  }
  status.identity = {info.dwVolumeSerialNumber,
                     (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
  status.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  status.times = {static_cast<std::uint64_t>(times.LastWriteTime.QuadPart),
                  static_cast<std::uint64_t>(times.ChangeTime.QuadPart)};
  return 0;
}

// The run-time library's descriptors over UTF-16 paths, so that every file name the host
// can pass is reachable, whatever the system's ANSI code page.
class Win32FileIo final : public platform::FileIo {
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

  int Status(Handle handle, platform::FileStatus& status) override {
    const auto file = reinterpret_cast<HANDLE>(::_get_osfhandle(handle));
    return file == INVALID_HANDLE_VALUE ? EBADF : Describe(file, status);
  }

  int PathStatus(const std::string& path, platform::FileStatus& status) override {
    // Opened only to read its attributes, which any sharing mode allows, and so that a
    // directory can be opened too.
    const HANDLE file = ::CreateFileW(Utf8ToWide(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
      return ErrnoOf(::GetLastError());
    const int error = Describe(file, status);
    ::CloseHandle(file);
    return error;
  }

  int Erase(const std::string& path) override {
    return ::_wunlink(Utf8ToWide(path).c_str()) == 0 ? 0 : errno;
  }
};

}  // namespace

platform::FileIo& SystemFileIo() {
  static Win32FileIo io;
  return io;
}

std::FILE* CreateOutputFile(const std::string& path) {
  return ::_wfopen(Utf8ToWide(path).c_str(), L"wb");
}

}  // namespace lentar::system
