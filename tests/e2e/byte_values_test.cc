// Every byte value in every position of a line, up to beyond the 255 bytes a line keeps:
// the job ends normally, erases the spool file and ends every document it began.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/agent_run.h"
#include "tests/support/memory_job.h"
#include "tests/support/trace_capture.h"

namespace lentar::testing {
namespace {

constexpr std::size_t kPositions = 258;  // 255 kept, and three beyond
constexpr char kLf = 10;
constexpr char kCr = 13;
constexpr char kCtrlZ = 26;

void ExpectFinished(int exit_code, const std::string& err, const std::string& trace,
                    bool spool_kept) {
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(err, "");
  EXPECT_FALSE(spool_kept);
  const DocumentCount documents = CountDocuments(trace);
  EXPECT_EQ(documents.begun, documents.ended);
}

// The bytes that end lines or the file are not line content: every other value, 253 of
// them, stands in every position in a Latin square, line p holding value (i + p) mod 253 in
// position i. One run of the real agent prints all of it.
TEST(ByteValues, EveryContentByteInEveryPositionOfALine) {
  std::vector<char> values;
  for (int b = 0; b < 256; ++b) {
    if (b != kLf && b != kCr && b != kCtrlZ)
      values.push_back(static_cast<char>(b));
  }
  std::string spool;
  for (std::size_t p = 0; p < values.size(); ++p) {
    for (std::size_t i = 0; i < kPositions; ++i)
      spool += values[(i + p) % values.size()];
    spool += "\r\n";
  }
  Sandbox sandbox;
  const AgentResult result = sandbox.Print(spool);
  ExpectFinished(result.exit_code, result.err, result.out, sandbox.Exists("job.spl"));
}

// The first byte of the first line decides between header, landscape marker and text, and
// the line-structure bytes change where lines end: these run one job each, in memory.
TEST(ByteValues, EveryByteFirstAndEveryLineStructureByteAnywhere) {
  std::vector<std::string> spools;
  for (int b = 0; b < 256; ++b)
    spools.push_back(std::string(1, static_cast<char>(b)) + "AB\r\nCD\r\n");
  for (const char b : {kLf, kCr, kCtrlZ}) {
    for (std::size_t p = 1; p <= kPositions; ++p)
      spools.push_back("X\r\n" + std::string(p - 1, 'A') + b + "B\r\nCD\r\n");
  }
  for (const std::string& spool : spools) {
    SCOPED_TRACE(::testing::PrintToString(spool));
    MemoryJob job;
    job.io.files[MemoryJob::kSpoolPath] = spool;
    const int exit_code = job.Run();
    std::string messages;
    for (const std::string& message : job.messages())
      messages += message;
    ExpectFinished(exit_code, messages, job.trace(), job.SpoolKept());
  }
}

}  // namespace
}  // namespace lentar::testing
