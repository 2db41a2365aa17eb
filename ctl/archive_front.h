// lentarctl archive list, archive verify and reprint: their command lines, on the archive
// that the configuration names.
#pragma once

#include <optional>
#include <string>

#include "ctl/ctl_command.h"

namespace lentar::ctl {

// The directory of the archive that the configuration names, as the agent reads it. Throws
// std::runtime_error when there is none.
std::string ArchiveDirectory(const printers::PrinterSettings& settings);

// archive list [--since DATE] [--name NAME] (archive::ListJournal).
int ListArchive(const CtlEnvironment& environment, const std::optional<std::string>& since,
                const std::optional<std::string>& name);

// archive verify (archive::ReportVerification): kFailed when anything is wrong.
int VerifyArchive(const CtlEnvironment& environment);

// reprint ENTRY [--printer cups:QUEUE|pdf:DIR] (archive::Reprint): on `printer`, else on
// the destination the line names. kFailed when the line has no copy, or the printer fails.
int Reprint(const CtlEnvironment& environment, const std::string& entry,
            const std::optional<std::string>& printer);

}  // namespace lentar::ctl
