#include "backends/cups/cups_sink.h"

#include <gtest/gtest.h>

#include <string>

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

// Whatever the queue's error policy, a job that its device failed is an error, and it is
// not left behind to print later. A queue stopped by a device failure under the
// stop-printer policy, or by hand, holds every later job with no reason of the job's own:
// each of them is an error too, and is cancelled. (CUPS aborts a job of several documents
// whose device failed, whatever the policy.) A device that is still being reached at the end
// of the usual watch may yet fail the job: it is watched on until it is reached.
TEST_F(CupsSinkTest, AJobTheDeviceFailsIsAnErrorAndIsCancelled) {
  struct Case {
    const char* queue;
    int documents;
    int jobs;
    const char* state;
    const char* reason;
  };
  const char* const kFailure = "simulated device failure";
  // A job of several documents aborted on a device failure may lose the device's message in
  // the scheduler, which ends it before it reads the device's last words.
  const Case cases[] = {{"failq", 1, 1, "aborted", kFailure},
                        {"failq", 2, 1, "aborted", ""},
                        {"stopq", 1, 3, "waits in a stopped queue", kFailure},
                        {"heldq", 1, 1, "held", kFailure},
                        {"disabledq", 2, 2, "waits in a stopped queue", ""},
                        {"connq", 1, 1, "aborted", kFailure}};
  for (const Case& c : cases) {
    for (int n = 1; n <= c.jobs; ++n) {
      SCOPED_TRACE(std::string(c.queue) + " job " + std::to_string(n));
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
      }
      EXPECT_EQ(ActiveJobs(cupsd, c.queue), "");
    }
  }
}

TEST_F(CupsSinkTest, AQueueThatDoesNotExistRefusesTheJob) {
  CupsSink sink("no-such-queue", "", "");
  try {
    sink.BeginDocument();
    ADD_FAILURE() << "no error";
  } catch (const platform::PrinterError& error) {
    EXPECT_NE(std::string(error.what()).find("\"no-such-queue\""), std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace lentar::testing
