// The archive checked against its journal: the chain of the lines, and every file's hash.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "archive/journal_entry.h"

namespace lentar::archive {

struct Verification {
  int lines = 0;  // of the journal
  int files = 0;  // that the lines name, each counted once
  // What is missing, changed or inserted, each naming the line or the file: "line 5 was
  // not written after line 4: ...", "2026/05/...pdf (line 3) was changed".
  std::vector<std::string> problems;
  // What is no fault of the record: an unfinished last line, left by a killed job.
  std::vector<std::string> notes;
};

// Checks the archive at `directory`, under the journal's shared lock: every line must be one
// of the journal and name the hash of the line before it (the first line, none); every file
// a line names must be there with the hash the line gives; every file of the archive must
// be named by a line. Throws ArchiveError when the journal cannot be read.
Verification VerifyArchive(const std::string& directory);

// The entries of the journal of the archive at `directory`, one for each line, nullopt for
// a line that is not one. Throws ArchiveError when the journal cannot be read.
std::vector<std::optional<JournalEntry>> ReadEntries(const std::string& directory);

// The hash of the file at `path`; nullopt when it cannot be read.
std::optional<std::string> FileSha256(const std::string& path);

}  // namespace lentar::archive
