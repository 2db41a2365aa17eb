// What an archive holds, for the tests of the agent's archive: its files with their dates
// made general, and the entries of its journal.
#pragma once

#include <string>
#include <vector>

#include "archive/journal_entry.h"

namespace lentar::testing {

// The files of the archive at `directory` but its journal, from its directory, in order,
// each digit of their names as "#": "####/##/####-##-##_######_job.pdf".
std::vector<std::string> ArchivedFiles(const std::string& directory);

// The entries of the journal of the archive at `directory`; a line that is none fails the
// test.
std::vector<archive::JournalEntry> JournalEntries(const std::string& directory);

}  // namespace lentar::testing
