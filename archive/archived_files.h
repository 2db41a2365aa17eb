// The files of the archive, reached from its directory one name at a time, never through a
// link, and only as regular files: a path that a line of the journal gives (which whoever
// can write the journal can forge) leads nowhere outside the archive.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "system/file.h"

namespace lentar::archive {

// Opens the regular file at `path`, relative to the archive `archive` ("2026/05/x.pdf"),
// for reading: ELOOP for a link on the way, EINVAL for a path that is absolute, has an
// empty name, "." or "..", and for what is no regular file.
int OpenArchivedFile(const system::Directory& archive, const std::string& path, system::File& file);

// Gives `take` the whole of the open `file`, from its beginning, piece by piece: 0, or why
// it cannot be read.
int ReadWhole(system::File& file, const std::function<void(const char*, std::size_t)>& take);

// The SHA-256 of the whole of the open `file` into `hash`: 0, or why it cannot be read.
int FileSha256(system::File& file, std::string& hash);

// The SHA-256 of the archive's file at `path` into `hash`: 0, or why it cannot be read
// (ENOENT when it is missing).
int ArchivedFileSha256(const system::Directory& archive, const std::string& path,
                       std::string& hash);

}  // namespace lentar::archive
