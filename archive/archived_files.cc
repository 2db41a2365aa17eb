/*
 * Opens a file of the archive by walking its relative path one directory handle at a time, and
 * hashes files piece by piece. Failures are returned as errno values, 0 being success.
 */
#include "archive/archived_files.h"

#include <cerrno>
#include <cstdint>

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
    // "2026/05/x.pdf" gives "2026" and "05", opened as directories, then "x.pdf", opened as the
    // file. A doubled or trailing slash gives an empty name and is refused.
    const std::string name = path.substr(start, slash == std::string::npos ? slash : slash - start);
    if (name.empty() || name == "." || name == "..")
      return EINVAL;
    if (slash == std::string::npos)
      return directory->OpenForReading(name, file);
    system::Directory next;
    if (const int error = directory->OpenDirectory(name, next); error != 0)
      return error;
    // `next` was opened through `directory`, which may be `inner` itself, so `inner` is replaced
    // only after that open has succeeded.
    inner = std::move(next);
    directory = &inner;
    start = slash + 1;
  }
}

int ReadWhole(system::File& file, const std::function<void(const char*, std::size_t)>& take) {
  char buffer[1 << 16];
  for (std::uint64_t offset = 0;;) {
    std::size_t count = 0;
    if (const int error = file.ReadAt(offset, buffer, sizeof buffer, count); error != 0)
      return error;
    // Only a count of 0 means the end; a short read just moves the offset by what came.
    if (count == 0)
      return 0;
    take(buffer, count);
    offset += count;
  }
}

int FileSha256(system::File& file, std::string& hash) {
  system::Sha256 sha256;
  if (const int error = ReadWhole(file,
                                  [&](const char* data, std::size_t size) {
                                    sha256.Update(reinterpret_cast<const unsigned char*>(data),
                                                  size);
                                  });
      error != 0)
    return error;
  // Set only after a complete read; on an error the caller's string is unchanged.
  hash = sha256.HexDigest();
  return 0;
}

int ArchivedFileSha256(const system::Directory& archive, const std::string& path,
                       std::string& hash) {
  system::File file;
  if (const int error = OpenArchivedFile(archive, path, file); error != 0)
    return error;
  return FileSha256(file, hash);
}

}  // namespace lentar::archive
