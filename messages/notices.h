// The notices of a job's end: news that does not wait for the user, given at a desktop as a
// notification (a summary and a body) and on standard error as one line, in the user's
// language.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/catalogue.h"
#include "platform/job_outcome.h"
#include "platform/printer.h"

namespace lentar::messages {

struct Notice {
  std::string summary;
  std::string body;
  std::string line;  // for standard error, with its line end
};

// The job found no CUPS printer, for the reason `why`, and printed into the PDF `files`
// (one at least): each is named, or for many their directory and how many they are.
Notice FallbackNotice(const platform::PrinterFailure& why, const std::vector<std::string>& files,
                      const platform::Catalogue& catalogue);

// The report `report` waits in the stopped queue of `outcome`, for the reasons it gives, and
// prints once the queue is started again.
Notice StoppedQueueNotice(std::string_view report, const platform::JobOutcome& outcome,
                          const platform::Catalogue& catalogue);

// The report `report` went to the queue of `outcome`, whose server could not say what
// became of it: it may still print, and its spool file is kept.
Notice NotConfirmedNotice(std::string_view report, const platform::JobOutcome& outcome,
                          const platform::Catalogue& catalogue);

// The report `report` went to the queue `queue`: `pages` pages in each of `copies` copies.
Notice SentNotice(std::string_view report, std::string_view queue, int pages, int copies,
                  const platform::Catalogue& catalogue);

}  // namespace lentar::messages
