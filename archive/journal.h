// The archive's journal, DIR/journal.jsonl: one line for each job, appended whole under an
// exclusive lock of the file (flock), so that the jobs of many desktops that write one archive
// on a shared directory at once neither tear nor interleave their lines; read under a
// shared lock.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "archive/journal_entry.h"
#include "system/posix/unique_fd.h"

namespace lentar::archive {

inline constexpr char kJournalName[] = "journal.jsonl";

// The journal of the archive at `directory`: DIRECTORY/journal.jsonl.
std::string JournalPath(const std::string& directory);

// The journal, open for appending.
class JournalWriter {
 public:
  // Opens the journal of the archive at `directory`, made when it is missing. Throws
  // ArchiveError when it cannot be opened for writing.
  explicit JournalWriter(std::string directory);

  // Under the journal's lock: `name_files` names the job's files in the archive (so that a
  // reader, under the lock, finds the files and their line together) and completes `entry`
  // with them; then `entry` is appended as the next line, with the SHA-256 of the line
  // before it, and written to disk. The termination signals wait meanwhile. A line left
  // unfinished by a job that was killed while writing it is removed first. Throws
  // ArchiveError, or what `name_files` throws, when the line cannot be written: the journal
  // is then as it was.
  void Append(JournalEntry entry, const std::function<void(JournalEntry&)>& name_files);

 private:
  std::string directory_;
  system::UniqueFd fd_;
};

// The journal read back, whole, as its lines without their line ends.
struct JournalText {
  std::vector<std::string> lines;
  // The journal ends in a line without its line end: a job killed while writing it left it,
  // and the next job removes it. It is not among `lines`.
  bool unfinished_line = false;
};

// Reads the journal of the archive at `directory` under its shared lock, and runs `read` on
// it while the lock is held, so that no job names a file or appends a line meanwhile. A
// missing journal has no lines. Throws ArchiveError when it cannot be read.
void ReadJournal(const std::string& directory, const std::function<void(const JournalText&)>& read);

}  // namespace lentar::archive
