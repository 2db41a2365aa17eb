// A job that stops part of the way through a document it makes itself (a PDF, PNG pages)
// leaves nothing of that document under a name: a clerk who finds a file takes it for the
// whole report.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/agent_run.h"

namespace lentar::testing {
namespace {

namespace fs = std::filesystem;

TEST(FailedJobDocuments, ASpoolFileChangedMidJobLeavesNoDocumentNamed) {
  struct Case {
    const char* kind;
    int pages;
    // Bytes after each page's line: the file is read in blocks, and a change is found at
    // the next, so that a slow printer needs pages of a block each to find it soon.
    std::size_t padding;
  };
  const Case cases[] = {{"pdf", 100000, 0}, {"cairo-pdf", 100000, 0}, {"png", 200, 70000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // A page a line: long enough that the job is still drawing it when its metadata changes.
    std::string report;
    for (int i = 0; i < c.pages; ++i)
      report += "Strana " + std::to_string(i) + std::string(c.padding, ' ') + "\r\n\x0C";
    Sandbox sandbox;
    sandbox.WriteFile("job.spl", report);
    const std::string out = sandbox.PathOf("out");
    fs::create_directory(out);
    RunningAgent agent = sandbox.Start({"$", sandbox.SpoolPath()},
                                       {{"LENTAR_PRINTER", std::string(c.kind) + ":" + out}});
    ASSERT_TRUE(WaitUntilOpen(agent.pid(), sandbox.SpoolPath()));
    // The content stays as it was; only the file's status changes.
    ASSERT_EQ(::chmod(sandbox.SpoolPath().c_str(), 0600), 0);
    const AgentResult result = agent.Wait();
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "Lentar04: Chyba: Nemohu číst soubor " + sandbox.SpoolPath() + "\n");
    EXPECT_EQ(sandbox.ReadFile("job.spl"), report);
    const std::vector<std::string> left = Listing(out);
    EXPECT_TRUE(left.empty()) << left.front();
  }
}

}  // namespace
}  // namespace lentar::testing
