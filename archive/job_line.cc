/*
 * Fills in the part of a journal entry known before a job's outcome, and appends entries that need
 * no files named.
 */
#include "archive/job_line.h"

#include "archive/archive_names.h"
#include "archive/job_origin.h"
#include "archive/journal.h"

namespace lentar::archive {

JournalEntry JobEntry(const ArchivedJob& job) {
  JournalEntry entry;
  entry.time = JournalTime(job.time);
  entry.user = UserName();
  entry.workstation = WorkstationName();
  entry.report = job.report;
  entry.spool = job.spool_path;
  entry.destination = job.destination;
  return entry;
}

void AppendOutcomeLine(const std::string& directory, const JournalEntry& entry) {
  // Append takes its own copy of `entry` and sets `previous` there under the lock, so the caller's
  // stays unchained.
  JournalWriter(directory).Append(entry, [](JournalEntry&) {});
}

}  // namespace lentar::archive
