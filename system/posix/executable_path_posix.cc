/*
 * Finds the running program through Linux's /proc, and cuts a path down to its directory.
 */
#include <unistd.h>

#include <vector>

#include "system/executable_path.h"

namespace lentar::system {

std::string ExecutablePath() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0)
      return {};
    // readlink cuts a long path without an error, so a full buffer is doubled and read again.
    if (static_cast<std::size_t>(length) < buffer.size())
      return {buffer.data(), static_cast<std::size_t>(length)};
    buffer.resize(buffer.size() * 2);
  }
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace lentar::system
