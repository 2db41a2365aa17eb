// The directories of the archive that a job writes into: the month's, where its copies are
// named, and the small one where they are written first. Each is reached from the
// archive's directory, never through a link, and made shared like it where it is missing.
#pragma once

#include <ctime>
#include <string>

#include "system/file.h"

namespace lentar::archive {

// The directory of the archive where the copies are written before they are named: small,
// so that a job that sweeps the parts left by killed jobs never reads a month's directory.
inline constexpr char kPartsDirectory[] = ".lentar-parts";

struct JobFolders {
  system::Directory month;  // the month's directory of the job's time
  std::string month_path;   // its path from the archive's, "2026/05"
  std::string parts_path;   // the parts directory's path, in full
  unsigned copy_mode = 0;   // the permissions of a copy, as the archive's directory gives
};

// The folders of a job at `time` in the archive at `directory`, made where they are
// missing. Throws ArchiveError when they cannot be.
JobFolders OpenJobFolders(const std::string& directory, std::time_t time);

// Writes where the next job at `time` would, into the archive at `directory`, and leaves
// nothing behind but the folders it made: a file in the parts directory and the journal
// opened for appending. Throws ArchiveError, saying why, when the job could not.
void ProbeArchive(const std::string& directory, std::time_t time);

}  // namespace lentar::archive
