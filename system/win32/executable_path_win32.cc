#include <windows.h>

#include <vector>

#include "system/executable_path.h"
#include "system/win32/text_win32.h"

namespace lentar::system {

std::string ExecutablePath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), size);
    if (length == 0)
      return {};
    // A path that filled the buffer may have been cut: try again with more room.
    if (length < size)
      return WideToUtf8({buffer.data(), length});
    buffer.resize(buffer.size() * 2);
  }
}

std::string DirectoryOf(const std::string& path) {
  const auto separator = path.find_last_of("\\/");
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

}  // namespace lentar::system
