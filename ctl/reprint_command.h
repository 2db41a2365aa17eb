// lentarctl reprint: a report printed again from the archive.
#pragma once

#include <optional>
#include <string>

#include "ctl/ctl_command.h"

namespace lentar::ctl {

// Prints the archived files of the journal's line `entry` (a number from 1, as archive list
// shows it) again, as they are, on `printer` (cups:QUEUE or pdf:DIR), else on the
// destination the line names; and journals the reprint, a line that names the files and
// the line printed again. A file whose hash is not the line's is not printed. kFailed when
// the line has no copy, or the printer fails.
int Reprint(const CtlEnvironment& environment, const std::string& entry,
            const std::optional<std::string>& printer);

}  // namespace lentar::ctl
