// The temporary files of documents that a killed job left behind: a job in a directory
// removes those of its user that are more than a day old and that no job holds open, at
// most once a day for the directory where the user's cache can record it.
#pragma once

#include <string>

namespace lentar::backends::files {

inline constexpr char kPartPrefix[] = ".lentar-";
inline constexpr char kPartSuffix[] = ".part";

// Marks the temporary file open as `fd` as being written, for as long as it stays open.
void LockAsInUse(int fd);

// Removes the left temporary files in `directory`; only on the first call for it in this
// process, and without any report: what cannot be removed stays. With `records_path`, a
// directory of the user's own (made where it is missing), the directory is swept at most
// once a day, so that a job's cost does not grow with the files in it: a record there
// named after the directory tells when it was swept last. Where no such record can be
// kept (no `records_path`, a directory that is not the user's own), every job sweeps.
void RemoveStaleParts(const std::string& directory, const std::string& records_path);

}  // namespace lentar::backends::files
