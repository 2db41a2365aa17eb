/*
 * Checks the record that ties a spool file to the queue and job number it was handed to, through a
 * round trip, damaged records and a spool file that changes. Each test gets a real spool file in
 * its own directory, and the record lies beside it as a hidden file.
 */
#include "backends/cups/handed_job.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace lentar::backends::cups {
namespace {

namespace fs = std::filesystem;

class HandedJobTest : public ::testing::Test {
 protected:
  HandedJobTest() {
    fs::create_directories(directory_);
    std::ofstream(spool_) << "Faktura 17\r\n";
  }
  ~HandedJobTest() override { fs::remove_all(directory_); }

  // A directory of each test's own: ctest runs them at once.
  const fs::path directory_ = fs::path(::testing::TempDir()) /
                              (std::string("handed-job-") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Built from directory_, so it has to be declared after it: members are initialized in
  // declaration order.
  const std::string spool_ = (directory_ / "job.spl").string();
  const std::string record_ = (directory_ / ".job.spl.lentar-cups").string();
};

TEST_F(HandedJobTest, AJobRecordedIsReadBackUntilForgotten) {
  RecordHandedJob(spool_, "kancelar-a4", 17);
  const auto read = ReadHandedJob(spool_);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->queue, "kancelar-a4");
  EXPECT_EQ(read->job_id, 17);
  EXPECT_EQ(read->spool, SpoolIdentity(spool_));
  EXPECT_FALSE(read->spool.empty());
  ForgetHandedJob(spool_);
  EXPECT_FALSE(fs::exists(record_));
  EXPECT_FALSE(ReadHandedJob(spool_));
}

TEST_F(HandedJobTest, ARecordThatIsNotWholeIsNone) {
  // A whole record has three lines: queue, job number, spool identity. These stop early, or carry
  // a number with trailing text ("17x"), zero or a negative.
  const char* const records[] = {"",
                                 "kancelar-a4\n",
                                 "kancelar-a4\n17\n",
                                 "kancelar-a4\n17x\nid\n",
                                 "kancelar-a4\n0\nid\n",
                                 "kancelar-a4\n-3\nid\n"};
  for (const char* record : records) {
    SCOPED_TRACE(record);
    // Opening truncates, so each record replaces the previous one; the temporary stream closes,
    // flushing it, before the read.
    std::ofstream(record_) << record;
    EXPECT_FALSE(ReadHandedJob(spool_));
  }
}

TEST_F(HandedJobTest, AReportWrittenIntoTheSpoolFileIsAnotherReport) {
  const std::string before = SpoolIdentity(spool_);
  // The path stays the same while the file grows from 12 to 24 bytes, so the identity cannot rest
  // on the path alone.
  std::ofstream(spool_, std::ios::app) << "Faktura 18\r\n";
  EXPECT_NE(SpoolIdentity(spool_), before);
  EXPECT_EQ(SpoolIdentity((directory_ / "missing.spl").string()), "");
}

}  // namespace
}  // namespace lentar::backends::cups
