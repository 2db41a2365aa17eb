#include "backends/cups/cups_sink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/printer.h"
#include "tests/support/command_output.h"
#include "tests/support/private_cupsd.h"

namespace lentar::testing {
namespace {

using backends::cups::CupsSink;

// What the private server's queue still holds, in lpstat's words; empty when nothing waits.
std::string ActiveJobs(const PrivateCupsd& cupsd, const std::string& queue) {
  return CommandOutput("CUPS_SERVER=" + ShellQuoted(cupsd.server()) + " lpstat -o " + queue);
}

// Bytes of every value, in a document larger than one network write.
std::string DocumentBytes(char tag) {
  std::string bytes = "%PDF-1.4\n";
  for (int i = 0; i < 20000; ++i)
    bytes += static_cast<char>((i * 7 + tag) & 0xFF);
  return bytes + "\n%%EOF\n";
}

void Deliver(CupsSink& sink, const std::string& bytes) {
  sink.BeginDocument();
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t half = bytes.size() / 2;
  sink.Write(data, half);
  sink.Write(data + half, bytes.size() - half);
  sink.EndDocument();
}

class CupsSinkTest : public SharedCupsdTest {};

// The queue holds the job until it ends, and then prints its documents in their order, as
// one job: cap hands the device their bytes one after the other.
TEST_F(CupsSinkTest, TheDocumentsOfAJobArriveAsOneJobNamedAfterTheReport) {
  const std::size_t before = cupsd.Jobs().size();
  CupsSink sink("cap", "iso_a5_148x210mm", "Faktura 17");
  Deliver(sink, DocumentBytes('a'));
  Deliver(sink, DocumentBytes('b'));
  EXPECT_EQ(cupsd.Jobs().size(), before);
  sink.EndJob();
  const auto jobs = cupsd.Jobs();
  ASSERT_EQ(jobs.size(), before + 1);
  EXPECT_TRUE(jobs.back().bytes == DocumentBytes('a') + DocumentBytes('b'));
  EXPECT_EQ(jobs.back().title, "Faktura 17");
  EXPECT_EQ(jobs.back().copies, "1");
  EXPECT_NE(jobs.back().options.find("media=iso_a5_148x210mm"), std::string::npos)
      << jobs.back().options;
}

TEST_F(CupsSinkTest, AJobWithoutDocumentsSendsNothing) {
  const std::size_t before = cupsd.Jobs().size();
  CupsSink sink("cap", "", "Faktura 17");
  sink.EndJob();
  EXPECT_EQ(cupsd.Jobs().size(), before);
  EXPECT_EQ(ActiveJobs(cupsd, "cap"), "");
}

// A document that cannot be completed cancels the whole job: nothing of it prints, and the
// job's end says so.
TEST_F(CupsSinkTest, AnAbortedDocumentCancelsTheJob) {
  const std::size_t before = cupsd.Jobs().size();
  CupsSink sink("cap", "", "");
  Deliver(sink, DocumentBytes('c'));
  sink.BeginDocument();
  const std::string bytes = DocumentBytes('d');
  sink.Write(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size() / 2);
  sink.AbortDocument();
  EXPECT_THROW(sink.EndJob(), platform::PrinterError);
  EXPECT_THROW(sink.BeginDocument(), platform::PrinterError);
  EXPECT_EQ(cupsd.Jobs().size(), before);
  EXPECT_EQ(ActiveJobs(cupsd, "cap"), "");
}

// Whatever the queue's error policy but stop-printer, a job that its device failed is an
// error, the queue's failure of the job, and it is not left behind to print later. A device
// that is still being reached at the end of the usual watch may yet fail the job: it is
// watched on until it is reached.
TEST_F(CupsSinkTest, AJobTheDeviceFailsIsAnErrorAndIsCancelled) {
  struct Case {
    const char* queue;
    int documents;
    const char* state;
    const char* reason;
  };
  const char* const kFailure = "simulated device failure";
  // A job of several documents aborted on a device failure may lose the device's message in
  // the scheduler, which ends it before it reads the device's last words.
  const Case cases[] = {{"failq", 1, "aborted", kFailure},
                        {"failq", 2, "aborted", ""},
                        {"heldq", 1, "held", kFailure},
                        {"connq", 1, "aborted", kFailure}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.queue) + " " + std::to_string(c.documents));
    CupsSink sink(c.queue, "", "");
    try {
      for (int document = 0; document < c.documents; ++document)
        Deliver(sink, DocumentBytes('e'));
      sink.EndJob();
      ADD_FAILURE() << "no error";
    } catch (const platform::PrinterError& error) {
      const std::string what = error.what();
      EXPECT_NE(what.find(std::string("\"") + c.queue + "\""), std::string::npos) << what;
      EXPECT_NE(what.find(c.state), std::string::npos) << what;
      EXPECT_NE(what.find(c.reason), std::string::npos) << what;
      EXPECT_EQ(error.failure().fault, platform::PrinterFault::kJobFailed);
      EXPECT_EQ(error.failure().subject, c.queue);
    }
    // What became of the job is told after its failure too: the record of the job keeps it.
    const platform::JobOutcome outcome = sink.Outcome();
    EXPECT_EQ(outcome.queue, c.queue);
    EXPECT_GT(outcome.job_id, 0);
    EXPECT_NE(outcome.job_state.find(c.state), std::string::npos) << outcome.job_state;
    EXPECT_EQ(ActiveJobs(cupsd, c.queue), "");
  }
}

// A job that a stopped queue accepted waits in it, and prints once the queue is started
// again: a queue stopped by hand before the job came (cupsdisable, with a reason or none),
// and one that the job's own device stopped under the stop-printer policy, which then holds
// every later job too. The outcome names the queue, the job and why the queue is stopped.
TEST_F(CupsSinkTest, AJobInAStoppedQueueWaitsThereUntilTheQueueIsStarted) {
  struct Case {
    const char* queue;
    const char* stopped_by;  // the reason given to cupsdisable; null for none
    int documents;
    int jobs;
    const char* message;
    const char* reason;
  };
  const Case cases[] = {{"cap", "Došel papír", 2, 1, "Došel papír", "paused"},
                        {"disabledq", nullptr, 1, 1, "", "paused"},
                        {"stopq", nullptr, 1, 2, "simulated device failure", "paused"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.queue);
    const std::string server = "CUPS_SERVER=" + ShellQuoted(cupsd.server()) + " ";
    if (c.stopped_by != nullptr)
      CommandOutput(server + "cupsdisable -r " + ShellQuoted(c.stopped_by) + " " + c.queue);
    const std::size_t captured = cupsd.Jobs().size();
    std::vector<int> ids;
    for (int n = 1; n <= c.jobs; ++n) {
      SCOPED_TRACE("job " + std::to_string(n));
      CupsSink sink(c.queue, "", "Faktura");
      for (int document = 0; document < c.documents; ++document)
        Deliver(sink, DocumentBytes('w'));
      sink.EndJob();
      const platform::JobOutcome outcome = sink.Outcome();
      EXPECT_EQ(outcome.state, platform::JobOutcome::State::kWaitingInStoppedQueue);
      EXPECT_EQ(outcome.queue, c.queue);
      EXPECT_GT(outcome.job_id, 0);
      EXPECT_EQ(outcome.queue_message, c.message);
      EXPECT_EQ(outcome.queue_reasons, std::vector<std::string>{c.reason});
      EXPECT_NE(outcome.job_state.find(", the queue stopped"), std::string::npos)
          << outcome.job_state;
      ids.push_back(outcome.job_id);
    }
    // The jobs wait, none cancelled by the sink that sent it.
    const std::string waiting = ActiveJobs(cupsd, c.queue);
    for (const int id : ids) {
      EXPECT_NE(waiting.find(std::string(c.queue) + "-" + std::to_string(id) + " "),
                std::string::npos)
          << waiting;
    }
    if (std::string(c.queue) == "cap") {
      CommandOutput(server + "cupsenable cap");
      for (int i = 0; i < 100 && cupsd.Jobs().size() == captured; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      ASSERT_EQ(cupsd.Jobs().size(), captured + 1);
      EXPECT_TRUE(cupsd.Jobs().back().bytes == DocumentBytes('w') + DocumentBytes('w'));
      EXPECT_EQ(ActiveJobs(cupsd, "cap"), "");
    } else {
      CommandOutput(server + "cancel -a " + c.queue);
    }
  }
}

// A queue that does not accept jobs refuses the job; a job cancelled and forgotten while it
// is being sent refuses its next document. Each is the failure it is, of the queue named. (A queue
// that does not exist refuses the job too, with no reason of CUPS's to tell it from others: the
// agent has found it missing before, when it looked the destination up.)
TEST_F(CupsSinkTest, AQueueRefusesTheJobOrItsDocumentForWhatItIs) {
  struct Case {
    const char* queue;
    bool cancelled_after_a_document;
    platform::PrinterFault fault;
    const char* reason;
  };
  const Case cases[] = {
      {"no-such-queue", false, platform::PrinterFault::kJobRefused, "the job was refused: "},
      {"closedq", false, platform::PrinterFault::kNotAccepting, "the job was refused: "},
      {"disabledq", true, platform::PrinterFault::kDocumentRefused, "the document was refused: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.queue);
    CupsSink sink(c.queue, "", "");
    try {
      if (c.cancelled_after_a_document) {
        Deliver(sink, DocumentBytes('r'));
        CommandOutput("CUPS_SERVER=" + ShellQuoted(cupsd.server()) + " cancel -x -a " + c.queue);
      }
      Deliver(sink, DocumentBytes('r'));
      ADD_FAILURE() << "no error";
    } catch (const platform::PrinterError& error) {
      const std::string what = error.what();
      EXPECT_TRUE(
          what.starts_with("CUPS destination \"" + std::string(c.queue) + "\": " + c.reason))
          << what;
      EXPECT_EQ(error.failure().fault, c.fault) << what;
      EXPECT_EQ(error.failure().subject, c.queue);
    }
  }
}

}  // namespace
}  // namespace lentar::testing
