// lentarctl test-page: a page to set the margins up by, printed as the agent prints.
#pragma once

#include <optional>
#include <string>

#include "ctl/ctl_command.h"

namespace lentar::ctl {

// Prints the test page (ctl/test_page_report.h) as a report of the host's, by the agent's
// own job: with the agent's settings file and configuration, on `printer` (which stands
// for LENTAR_PRINTER) or the printer the agent would print on. The page holds as many
// lines as the printer's page does. kFailed when the job fails or stops.
int PrintTestPage(const CtlEnvironment& environment, const std::optional<std::string>& printer);

}  // namespace lentar::ctl
