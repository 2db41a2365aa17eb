// The archive's journal, DIR/journal.jsonl: one line for each job, appended whole under an
// exclusive lock of the file (flock on journal.jsonl itself, which an administrator's script
// may take too), so that the jobs of many desktops that write one archive on a shared
// directory at once neither tear nor interleave their lines. Readers take the lock only for
// a moment, to learn where the lines written whole end, and read without it.
//
// Nothing is opened by a path that another user of the archive could replace: the archive's
// directory is opened once, the journal in it without following a link, and only a regular
// file is taken; every read is bounded.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "archive/journal_entry.h"
#include "system/file.h"

namespace lentar::archive {

inline constexpr char kJournalName[] = "journal.jsonl";
// The longest line that a job of the archive writes; a longer one is no line of the journal.
inline constexpr std::size_t kMaxLineBytes = 1 << 20;
// How long a job waits for the journal's lock that another holds, before it fails.
inline constexpr std::chrono::seconds kLockWait{30};

// The journal of the archive at `directory`: DIRECTORY/journal.jsonl.
std::string JournalPath(const std::string& directory);

// Opens the archive's directory `directory` (which may be a link the administrator made).
// Throws ArchiveError, `failure` and the reason, when it is no directory or cannot be
// opened.
system::Directory OpenArchive(const std::string& directory, const std::string& failure);

// The permissions of a file that every user who may write the archive `archive` appends to
// (its journal), and of one that they may all read (a copy): taken from the directory's.
unsigned SharedWritableMode(const system::Directory& archive);
unsigned SharedReadableMode(const system::Directory& archive);

// The journal, open for appending.
class JournalWriter {
 public:
  // Opens the journal of the archive at `directory`, made when it is missing. Throws
  // ArchiveError when it cannot be opened for writing: a link, a FIFO, anything but a
  // regular file is refused.
  explicit JournalWriter(std::string directory);

  // Under the journal's lock, waited for at most kLockWait (a termination signal ends the
  // wait and the job at once): `name_files` names the job's files in the archive (so that a
  // reader finds the files and their line together) and completes `entry` with them; then
  // `entry` is appended as the next line, with the SHA-256 of the line before it, and
  // written to disk. The termination signals wait meanwhile. A line left unfinished by a job
  // that was killed while writing it is removed first. A journal renamed away meanwhile
  // (rotated) is left for the one now under its name. Throws ArchiveError, or what
  // `name_files` throws, when the line cannot be written: the journal is then as it was.
  void Append(JournalEntry entry, const std::function<void(JournalEntry&)>& name_files);

  // Rotates the journal, under its lock: the journal ends with a line that says it goes on
  // in journal.jsonl, and is kept as `kept` (a name of the archive's directory where none
  // is); journal.jsonl is then a new journal whose first line continues it, chained to that
  // last line. A job that waited for the lock meanwhile appends to the new one. Throws
  // ArchiveError when it cannot be done, the journal then as it was but for its last line.
  void Rotate(const std::string& kept, const JournalEntry& mark);

 private:
  // Opens the journal under its name now.
  void Open();
  // Takes the lock of the journal under its name, waiting at most kLockWait.
  void Lock(std::optional<system::FileLock>& lock);
  // Appends `entry` under the lock; returns the line written, without its line end.
  std::string AppendLocked(JournalEntry& entry,
                           const std::function<void(JournalEntry&)>& name_files);

  std::string directory_;
  system::Directory archive_;
  system::File file_;
};

// How the journal read back ended.
struct JournalEnd {
  std::size_t lines = 0;  // read, each whole with its line end
  // The journal ends in a line without its line end: a job killed while writing it left it,
  // and the next job removes it. It is not among the lines read.
  bool unfinished_line = false;
};

// Is given each line of the journal read back: its number (from 1), its text without the
// line end (nullopt for one longer than kMaxLineBytes, which is no line of the journal), and
// its SHA-256 when hashes were asked for (else empty).
using JournalLineReader = std::function<void(
    std::size_t number, std::optional<std::string_view> line, const std::string& hash)>;

// Reads the journal `name` (kJournalName, or a rotated one) of the archive at `directory`
// line by line, as ReadJournal does, and stops after the line `last` when it is not 0.
JournalEnd ReadJournalFile(const std::string& directory, const std::string& name, bool hashes,
                           const JournalLineReader& read, std::size_t last);

// Reads the journal of the archive at `directory` line by line, in memory bounded by
// kMaxLineBytes: the lines written whole when the reading begins. A missing journal has no
// lines. Throws ArchiveError when it cannot be read: a link, a FIFO, anything but a regular
// file is refused.
JournalEnd ReadJournal(const std::string& directory, bool hashes, const JournalLineReader& read);

}  // namespace lentar::archive
