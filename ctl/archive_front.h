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

// archive verify [--seal SEAL] (archive::ReportVerification): kFailed when anything is
// wrong, or the journal no longer holds the seal's line with its hash.
int VerifyArchive(const CtlEnvironment& environment, const std::optional<std::string>& seal);

// archive rotate (archive::RotateJournal).
int RotateArchive(const CtlEnvironment& environment);

// archive seal (archive::SealJournal): the seal as the last word of the output.
int SealArchive(const CtlEnvironment& environment);

// reprint ENTRY [--printer cups:QUEUE|pdf:DIR] [--copies N] (archive::Reprint): on
// `printer`, else on the destination the line names. kFailed when the line has no copy, or
// the printer fails.
int Reprint(const CtlEnvironment& environment, const std::string& entry,
            const std::optional<std::string>& printer, const std::optional<std::string>& copies);

}  // namespace lentar::ctl
