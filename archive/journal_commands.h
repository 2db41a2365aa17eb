// lentarctl archive list and archive verify: the archive's journal listed and checked, as
// text for the administrator.
#pragma once

#include <ctime>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace lentar::archive {

// The moment that the journal's time "YYYY-MM-DDTHH:MM:SS+HH:MM" stands for; nullopt for a
// text of another form.
std::optional<std::time_t> JournalMoment(std::string_view time);

// The beginning of the local day `date`, YYYY-MM-DD; nullopt for another text.
std::optional<std::time_t> LocalDayStart(const std::string& date);

// Lists the journal's lines of the archive at `directory` on `out`, one a line: the line's
// number (the ENTRY of reprint), when, who and where, the report, the destination and the
// CUPS job, the pages, documents and copies, the outcome and the first archived file; only
// those from `since` on and of the report `name` (in any case) when they are given.
void ListJournal(std::ostream& out, const std::string& directory,
                 const std::optional<std::time_t>& since, const std::optional<std::string>& name);

// Checks the chain of the journal and every file of the archive at `directory`, and against
// `seal` when it is given, and names on `out` what is missing, changed or inserted: false
// when anything is. Ends with the journal's seal as it is now.
bool ReportVerification(std::ostream& out, const std::string& directory,
                        const std::optional<std::string>& seal);

// Rotates the journal of the archive at `directory` (JournalWriter::Rotate) into a file
// named after the time, and tells on `out` where its lines are kept. Throws ArchiveError
// when it cannot.
void RotateJournal(std::ostream& out, const std::string& directory);

// Tells on `out` the seal of the journal of the archive at `directory`, as the last word of
// the output, so that a script can keep it (somewhere no user of the archive can write):
// false, and no seal, when the archive does not verify.
bool SealJournal(std::ostream& out, const std::string& directory);

}  // namespace lentar::archive
