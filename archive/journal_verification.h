// The archive checked against its journal: the chain of the lines, every file's hash, and
// the seal of an earlier state kept elsewhere.
#pragma once

#include <cstddef>
#include <functional>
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
  // The seal of the journal as it is now (Seal).
  std::string seal;
};

// The seal of a journal whose last line is `line` (from 1; 0 for an empty journal) with
// the SHA-256 `hash`: "LINE-HASH", the hash's first 20 digits, short enough to write down.
std::string Seal(std::size_t line, const std::string& hash);

// Checks the archive at `directory`: every line must be one of the journal and name the
// hash of the line before it (the first line, none); every file a line names must be there
// with the hash the line gives; every file of the archive must be named by a line; and when
// `seal` is given (Seal's form), its line must still be there with its hash. Throws
// ArchiveError when the journal cannot be read, std::invalid_argument for a seal of
// another form.
Verification VerifyArchive(const std::string& directory,
                           const std::optional<std::string>& seal = std::nullopt);

// Runs `read` on the entry of each line of the journal of the archive at `directory`, in
// their order, nullopt for a line that is not one; stops after the line `last` (from 1)
// when it is not 0. Throws ArchiveError when the journal cannot be read.
void ForEachEntry(const std::string& directory,
                  const std::function<void(std::size_t, const std::optional<JournalEntry>&)>& read,
                  std::size_t last = 0);

// The entries of every line, as ForEachEntry gives them.
std::vector<std::optional<JournalEntry>> ReadEntries(const std::string& directory);

}  // namespace lentar::archive
