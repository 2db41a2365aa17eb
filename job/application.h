// The program entry's work: runs one print job with the given platform and turns its end
// into the message shown and the exit code.
#pragma once

#include <string>
#include <string_view>

#include "job/print_job.h"
#include "platform/catalogue.h"
#include "platform/notifier.h"

namespace lentar::job {

// The title before the agent sets its own: the executable's file name up to its first full
// stop, every letter after the first in lower case.
std::string DefaultTitle(std::string_view executable_path);

// Runs the job and reports how it ended: nothing after a finished job, the agent's message
// after a failure it reports itself (exit code 0), the generic report "Application Error"
// after any other failure (exit code 1), with the error icon, its text explained in the
// language of `catalogue` where that has an explanation, and then the error's own text. A
// document left open is ended after the message has been confirmed, so that its pages are
// kept.
int RunAgent(JobEnvironment& environment, platform::Notifier& notifier,
             const platform::Catalogue& catalogue, std::string title);

}  // namespace lentar::job
