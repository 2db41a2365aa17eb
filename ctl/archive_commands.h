// lentarctl archive list and archive verify: the configuration's archive and its journal.
#pragma once

#include <optional>
#include <string>

#include "ctl/ctl_command.h"

namespace lentar::ctl {

// The directory of the archive that the configuration names, as the agent reads it. Throws
// std::runtime_error when there is none.
std::string ArchiveDirectory(const printers::PrinterSettings& settings);

// Lists the journal's lines, one a line: the line's number (the ENTRY of reprint), when,
// who and where, the report, the destination and the CUPS job, the pages, documents and
// copies, the outcome and the first archived file; only those from the local day `since`
// (YYYY-MM-DD) on and of the report `name` (in any case) when they are given.
int ListArchive(const CtlEnvironment& environment, const std::optional<std::string>& since,
                const std::optional<std::string>& name);

// Checks the chain of the journal and every file of the archive, and names what is missing,
// changed or inserted: kFailed when anything is.
int VerifyArchive(const CtlEnvironment& environment);

}  // namespace lentar::ctl
