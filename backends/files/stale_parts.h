// The temporary files of documents that a killed job left behind: a job in a directory
// removes those of its user that are more than a day old and that no job holds open.
#pragma once

#include <string>

namespace lentar::backends::files {

inline constexpr char kPartPrefix[] = ".lentar-";
inline constexpr char kPartSuffix[] = ".part";

// Marks the temporary file open as `fd` as being written, for as long as it stays open.
void LockAsInUse(int fd);

// Removes the left temporary files in `directory`; only on the first call for it in this
// process, and without any report: what cannot be removed stays.
void RemoveStaleParts(const std::string& directory);

}  // namespace lentar::backends::files
