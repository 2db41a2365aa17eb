#include "archive/archived_files.h"

#include <cerrno>

#include "system/sha256.h"

namespace lentar::archive {

int OpenArchivedFile(const system::Directory& archive, const std::string& path,
                     system::File& file) {
  if (path.empty() || path.front() == '/')
    return EINVAL;
  const system::Directory* directory = &archive;
  system::Directory inner;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    const std::string name = path.substr(start, slash == std::string::npos ? slash : slash - start);
    if (name.empty() || name == "." || name == "..")
      return EINVAL;
    if (slash == std::string::npos)
      return directory->OpenForReading(name, file);
    system::Directory next;
    if (const int error = directory->OpenDirectory(name, next); error != 0)
      return error;
    inner = std::move(next);
    directory = &inner;
    start = slash + 1;
  }
}

int ArchivedFileSha256(const system::Directory& archive, const std::string& path,
                       std::string& hash) {
  system::File file;
  if (const int error = OpenArchivedFile(archive, path, file); error != 0)
    return error;
  system::Sha256 sha256;
  char buffer[1 << 16];
  while (true) {
    std::size_t count = 0;
    if (const int error = file.Read(buffer, sizeof buffer, count); error != 0)
      return error;
    if (count == 0)
      break;
    sha256.Update(reinterpret_cast<const unsigned char*>(buffer), count);
  }
  hash = sha256.HexDigest();
  return 0;
}

}  // namespace lentar::archive
