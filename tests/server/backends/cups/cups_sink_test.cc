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

TEST_F(CupsSinkTest, EachDocumentArrivesAsOneUnnamedJobWithItsBytesAndPaper) {
  const std::size_t before = cupsd.Jobs().size();
  CupsSink sink("cap", "iso_a5_148x210mm", "");
  Deliver(sink, DocumentBytes('a'));
  Deliver(sink, DocumentBytes('b'));
  const auto jobs = cupsd.Jobs();
  ASSERT_EQ(jobs.size(), before + 2);
  for (const char tag : {'a', 'b'}) {
    const CapturedJob& job = jobs[before + static_cast<std::size_t>(tag - 'a')];
    SCOPED_TRACE(job.id);
    EXPECT_TRUE(job.bytes == DocumentBytes(tag));
    EXPECT_EQ(job.title, "");
    EXPECT_NE(job.options.find("media=iso_a5_148x210mm"), std::string::npos) << job.options;
  }
}

TEST_F(CupsSinkTest, AnAbortedDocumentLeavesNoJob) {
  const std::size_t before = cupsd.Jobs().size();
  CupsSink sink("cap", "", "");
  sink.BeginDocument();
  const std::string bytes = DocumentBytes('c');
  sink.Write(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size() / 2);
  sink.AbortDocument();
  Deliver(sink, DocumentBytes('d'));
  const auto jobs = cupsd.Jobs();
  ASSERT_EQ(jobs.size(), before + 1);
  EXPECT_TRUE(jobs.back().bytes == DocumentBytes('d'));
  EXPECT_EQ(ActiveJobs(cupsd, "cap"), "");
}

// Whatever the queue's error policy, a job that its device failed is an error, and it is
// not left behind to print later. A queue stopped by a device failure under the
// stop-printer policy, or by hand, holds every later job with no reason of the job's own:
// each of them is an error too, and is cancelled.
TEST_F(CupsSinkTest, AJobTheDeviceFailsIsAnErrorAndIsCancelled) {
  struct Case {
    const char* queue;
    int jobs;
    const char* state;
    const char* reason;
  };
  const char* const kFailure = "simulated device failure";
  const Case cases[] = {{"failq", 1, "aborted", kFailure},
                        {"stopq", 3, "waits in a stopped queue", kFailure},
                        {"heldq", 1, "held", kFailure},
                        {"disabledq", 2, "waits in a stopped queue", ""}};
  for (const Case& c : cases) {
    for (int n = 1; n <= c.jobs; ++n) {
      SCOPED_TRACE(std::string(c.queue) + " job " + std::to_string(n));
      CupsSink sink(c.queue, "", "");
      try {
        Deliver(sink, DocumentBytes('e'));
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
