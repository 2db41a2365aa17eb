#include "printers/announcing_printer.h"

#include <utility>

#include "messages/notices.h"
#include "platform/console_text.h"
#include "system/standard_error.h"

namespace lentar::printers {

AnnouncingPrinter::AnnouncingPrinter(std::unique_ptr<platform::Printer> printer,
                                     const PrinterSettings& settings, std::string report,
                                     std::optional<platform::PrinterFailure> no_printer)
    : ForwardingPrinter(std::move(printer)),
      catalogue_(*settings.catalogue),
      announce_(settings.announce),
      every_job_(settings.configuration.Find(config::kNotify).value_or(config::Setting{}).value ==
                 config::kNotifyAll),
      report_(std::move(report)),
      no_printer_(std::move(no_printer)) {}

void AnnouncingPrinter::BeginDoc() {
  ForwardingPrinter::BeginDoc();
  copy_begun_ = true;
  if (copies_ == 0)
    ++pages_;
}

void AnnouncingPrinter::NewPage() {
  ForwardingPrinter::NewPage();
  if (copies_ == 0)
    ++pages_;
}

void AnnouncingPrinter::EndCopy() {
  ForwardingPrinter::EndCopy();
  ++copies_;
  copy_begun_ = false;
}

void AnnouncingPrinter::EndJob() {
  ForwardingPrinter::EndJob();
  const platform::JobOutcome outcome = Outcome();
  std::optional<messages::Notice> notice;
  if (no_printer_ && !outcome.files.empty()) {
    notice = messages::FallbackNotice(*no_printer_, outcome.files, catalogue_);
  } else if (outcome.state == platform::JobOutcome::State::kWaitingInStoppedQueue) {
    notice = messages::StoppedQueueNotice(report_, outcome, catalogue_);
  } else if (outcome.state == platform::JobOutcome::State::kNotConfirmed) {
    notice = messages::NotConfirmedNotice(report_, outcome, catalogue_);
  } else if (every_job_ && !outcome.queue.empty()) {
    // A job stopped in the middle of a copy sent that copy's documents begun so far.
    notice = messages::SentNotice(report_, outcome.queue, pages_, copies_ + (copy_begun_ ? 1 : 0),
                                  catalogue_);
  }
  if (notice) {
    // The line holds the report's name, the files' names and what the queue says, which may
    // hold control characters: it is shown as every message on the console.
    system::WriteToStandardError(platform::ConsoleLine(notice->line));
    if (announce_)
      announce_(notice->summary, notice->body);
  }
}

}  // namespace lentar::printers
