// The temporary files of the documents being written, removed when the process is ended by
// SIGTERM, SIGINT or SIGHUP, so that a stopped job leaves none behind.
#pragma once

#include <string>

#include "system/posix/unique_fd.h"

namespace lentar::backends::files {

// Creates a new file from the mkostemps() template `pattern` (which gets the file's name),
// open for writing, and holds it for removal on those signals from the moment it exists
// until Forget(slot). Returns the descriptor, or none with errno set. `slot` is -1 when every
// slot is taken: that file is then only removed by the job itself. The first call installs
// the termination handler (system/posix/termination_handler.h) on the thread of that call
// (the job's; every file is made there), which removes the files held before the process
// ends by the signal.
system::UniqueFd CreateTemporaryFile(std::string& pattern, int suffix_length, int& slot);
// Creates the file `path`, which must not exist yet, and holds it like a temporary file: for
// a name reserved by creating it, to be taken by a rename. Returns the descriptor, or none
// with errno set.
system::UniqueFd CreateHeldFile(const std::string& path, int& slot);
// Renames `from` onto `to` and, where that succeeded, forgets `slot`, with the signals
// waiting in between, so that the handler never removes a `to` held until then once it
// holds the document. Returns 0, or the error of the rename.
int RenameAndForget(const std::string& from, const std::string& to, int slot);
void Forget(int slot);

}  // namespace lentar::backends::files
