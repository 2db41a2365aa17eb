// The news of a job's end: told once, on standard error and to the desktop, where it is news.
#include "printers/announcing_printer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/forwarding_printer.h"
#include "tests/support/memory_file_io.h"
#include "tests/support/trace_capture.h"

namespace lentar::printers {
namespace {

// A trace printer whose job ends with `outcome`, or with an error when there is none.
class EndingPrinter final : public platform::ForwardingPrinter {
 public:
  EndingPrinter(std::unique_ptr<platform::Printer> printer,
                std::optional<platform::JobOutcome> outcome)
      : ForwardingPrinter(std::move(printer)), outcome_(std::move(outcome)) {}
  // Stands in for the wrapped printer's own EndJob, which is not called even when there is an
  // outcome.
  void EndJob() override {
    if (!outcome_)
      throw platform::PrinterError("the job was refused");
  }
  // Without an outcome this gives a default one instead of throwing, so EndJob stays the only
  // source of the error.
  platform::JobOutcome Outcome() const override {
    return outcome_.value_or(platform::JobOutcome());
  }

 private:
  std::optional<platform::JobOutcome> outcome_;
};

// The queue message is the same in every outcome, yet only the stopped queue's expected text
// quotes it; the cases of printed jobs thus also show that it is left out.
platform::JobOutcome Outcome(const char* queue, platform::JobOutcome::State state,
                             std::vector<std::string> files = {}) {
  platform::JobOutcome outcome;
  outcome.queue = queue;
  outcome.state = state;
  outcome.queue_message = "Došel papír";
  outcome.files = std::move(files);
  return outcome;
}

TEST(AnnouncingPrinter, TellsTheNewsOfTheJobsEndOnceAndNothingElse) {
  using State = platform::JobOutcome::State;
  const platform::PrinterFailure no_server{platform::PrinterFault::kNoServer, "x:9",
                                           "the print server at x:9 cannot be reached"};
  struct Case {
    const char* name;
    const char* configuration;
    // Handed to the AnnouncingPrinter as the reason there is no printer; the first case expects
    // its text in brackets.
    std::optional<platform::PrinterFailure> no_printer;
    std::optional<platform::JobOutcome> outcome;  // none: the job ends with an error
    std::string told;  // the line of standard error, "|", the notification's summary
  };
  // An empty told demands silence both on standard error and on the desktop. The last case has
  // notify = all and a missing printer too, so the error alone has to keep it quiet.
  const Case cases[] = {
      {"the PDF files of a job without a printer", "", no_server,
       Outcome("", State::kPrinted, {"/h/PDF/TISK.pdf", "/h/PDF/TISK-2.pdf"}),
       "lentar: no CUPS printer (the print server at x:9 cannot be reached); printed to the PDF "
       "files /h/PDF/TISK.pdf, /h/PDF/TISK-2.pdf\n|Printed to PDF files"},
      {"a report waiting in a stopped queue", "", std::nullopt,
       Outcome("kancelar-a4", State::kWaitingInStoppedQueue),
       "lentar: The report TISK waits in the queue of the printer kancelar-a4: The printer is "
       "stopped: Došel papír. The report prints when the printer is started again.\n|The report "
       "TISK waits in the queue of the printer kancelar-a4"},
      {"with notify = all, a report sent to a queue", "notify = all\n", std::nullopt,
       Outcome("kancelar-a4", State::kPrinted),
       "lentar: The report TISK was sent to the printer kancelar-a4: 3 pages, 2 copies\n|The "
       "report TISK was sent to the printer kancelar-a4"},
      {"with notify = problems, a report sent", "notify = problems\n", std::nullopt,
       Outcome("kancelar-a4", State::kPrinted), ""},
      {"by default, a report sent", "", std::nullopt, Outcome("kancelar-a4", State::kPrinted), ""},
      {"with notify = all, files written", "notify = all\n", std::nullopt,
       Outcome("", State::kPrinted, {"/h/PDF/TISK.pdf"}), ""},
      {"a job that ends with an error", "notify = all\n", no_server, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::MemoryFileIo io;
    io.files["/lentar.conf"] = c.configuration;
    // The environment lookup finds nothing, so the settings rest on the configuration text of the
    // case.
    PrinterSettings settings{[](const char*) { return std::nullopt; },
                             config::Configuration::Read(io, {"/lentar.conf"})};
    std::vector<std::string> summaries;
    // Keeps the summary and drops the second argument, which the test does not compare.
    settings.announce = [&](const std::string& summary, const std::string&) {
      summaries.push_back(summary);
    };
    const testing::TraceCapture capture;
    AnnouncingPrinter printer(std::make_unique<EndingPrinter>(capture.NewPrinter(), c.outcome),
                              settings, "TISK", c.no_printer);
    // Two copies of two documents, the first of two pages.
    for (int copy = 0; copy < 2; ++copy) {
      // The first document has two pages and the second has one, so a copy has three; the news
      // counts the pages of one copy and says "3 pages, 2 copies", not six pages.
      printer.BeginDoc();
      printer.NewPage();
      printer.EndDoc();
      printer.BeginDoc();
      printer.EndDoc();
      printer.EndCopy();
    }
    ::testing::internal::CaptureStderr();
    // The refusal is caught here so that the test goes on to collect the captured output and check
    // that nothing was told.
    try {
      printer.EndJob();
      EXPECT_TRUE(c.outcome.has_value());
    } catch (const platform::PrinterError&) {
      EXPECT_FALSE(c.outcome.has_value());
    }
    std::string told = ::testing::internal::GetCapturedStderr();
    // Each notification adds its own "|", so telling the news twice would make the text differ
    // from the expected one.
    for (const std::string& summary : summaries)
      told += "|" + summary;
    EXPECT_EQ(told, c.told);
  }
}

}  // namespace
}  // namespace lentar::printers
