#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/memory_job.h"

namespace lentar {
namespace {

using testing::MemoryJob;

// The end-of-file test of a code 24 is the run-time library's, which the agent does not
// check: a read failure there ends the job through the generic error report.
TEST(DocumentSwitch, AReadFailureInItsEndOfFileTestIsAnUnreportedError) {
  MemoryJob job;
  job.io.files[MemoryJob::kSpoolPath] = "A\x18\r\nB\r\n";
  job.io.chunk_size = 5;        // the first line and the look-ahead byte B fill the first read,
  job.io.fail_read_number = 2;  // so the end-of-file test of the code 24 needs the second one

  EXPECT_EQ(job.Run(), 1);
  EXPECT_THAT(job.messages(), ::testing::ElementsAre(::testing::StartsWith(
                                  "Application Error: read error in the spool file")));
  EXPECT_EQ(job.trace(),
            "begin portrait 4961x7016 dpi=600\n"
            "text 0 0 65 font=-100,-58,400,0,0\n"
            "end\n");
  EXPECT_TRUE(job.SpoolKept());
}

}  // namespace
}  // namespace lentar
