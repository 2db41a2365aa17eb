// Large spool files are printed in memory that does not grow with the file: the peak resident
// memory of the agent stays within a few MiB of that of a one-line job. (The 1 GiB files of
// bench/large_spool.sh take too long for the sanitizer build of the tests.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>

#include "tests/support/agent_run.h"

namespace lentar::testing {
namespace {

constexpr long kAllowedGrowthKib = 8 * 1024;

// Makes job.spl `head` followed by `size` - `head`.size() zero bytes, without writing them.
void WriteSparseSpool(const Sandbox& sandbox, const std::string& head, off_t size) {
  sandbox.WriteFile("job.spl", head);
  ASSERT_EQ(::truncate(sandbox.SpoolPath().c_str(), size), 0);
}

TEST(BoundedMemory, LargeSpoolFilesPrintInTheMemoryOfASmallOne) {
  const std::map<std::string, std::string> to_nowhere{{"LENTAR_PRINTER", "trace:/dev/null"}};
  Sandbox sandbox;
  sandbox.WriteFile("job.spl", "A\r\n");
  const AgentResult small = sandbox.Run({"$", sandbox.SpoolPath()}, to_nowhere);
  ASSERT_EQ(small.exit_code, 0);

  std::string text_lines;
  while (text_lines.size() < 256 * 1024)
    text_lines +=
        "\xC9\xCD\xCD\xBB \x0F\x8A\xA0"
        "dek sestavy \x12\xB3\xDB\xB0\r\n";
  struct Case {
    const char* what;
    std::string head;
    off_t size;
  };
  const Case cases[] = {
      {"16 MiB without any CR: one line", std::string(300, 'A'), off_t{16} << 20},
      {"1 MiB of empty lines: 15000 pages", std::string(1 << 20, '\r'), off_t{1} << 20},
      {"256 KiB of lines of text", text_lines, static_cast<off_t>(text_lines.size())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSparseSpool(sandbox, c.head, c.size);
    const AgentResult large = sandbox.Run({"$", sandbox.SpoolPath()}, to_nowhere);
    EXPECT_EQ(large.exit_code, 0);
    EXPECT_EQ(large.err, "");
    EXPECT_FALSE(sandbox.Exists("job.spl"));
    EXPECT_LT(large.peak_rss_kib, small.peak_rss_kib + kAllowedGrowthKib)
        << "small job: " << small.peak_rss_kib << " KiB";
  }
}

TEST(PrintJob, PrintsAHundredMegabytesInBoundedMemory) {
  // A hundred lines of a mebibyte: each keeps its first 255 bytes, the rest is read and
  // dropped. The agent's memory beyond that of a one-line job stays far below the file's
  // size, which an agent that held the file in memory would need.
  constexpr long kMarginKib = 32 * 1024;
  const std::map<std::string, std::string> environment{{"LENTAR_PRINTER", "trace:/dev/null"}};
  Sandbox sandbox;
  const AgentResult small = sandbox.Print("A\r\n", environment);
  ASSERT_EQ(small.exit_code, 0);
  {
    const std::string line = std::string((1 << 20) - 2, 'A') + "\r\n";
    std::ofstream spool(sandbox.SpoolPath(), std::ios::binary);
    for (int i = 0; i < 100; ++i)
      spool.write(line.data(), static_cast<std::streamsize>(line.size()));
    ASSERT_TRUE(spool.good());
  }
  const AgentResult result = sandbox.Run({"$", sandbox.SpoolPath()}, environment);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_FALSE(sandbox.Exists("job.spl"));
  EXPECT_GT(small.peak_rss_kib, 0);
  EXPECT_LT(result.peak_rss_kib, small.peak_rss_kib + kMarginKib);
}

}  // namespace
}  // namespace lentar::testing
