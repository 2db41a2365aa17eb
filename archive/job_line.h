// The journal's line of one job of the agent, and the lines that name no file of the
// archive: a job that failed before it reached its printer, the later end of a job.
#pragma once

#include <ctime>
#include <string>

#include "archive/journal_entry.h"

namespace lentar::archive {

// What the journal says of a job that its documents and destination do not.
struct ArchivedJob {
  std::string report;       // the report's name
  std::string spool_path;   // the spool file's path, in full
  std::string destination;  // the printer, "cups:QUEUE", "pdf:DIR", "png:DIR"
  std::time_t time = 0;     // when the job began, which the files are named after
};

// The line of `job`, but for what became of it: when, by whom, where, the report and its
// spool file.
JournalEntry JobEntry(const ArchivedJob& job);

// Appends `entry`, which names no file of the archive, to the journal of the archive at
// `directory`. Throws ArchiveError when it cannot be written.
void AppendOutcomeLine(const std::string& directory, const JournalEntry& entry);

}  // namespace lentar::archive
