// PNG previews, end to end: one image per page, named after the spool file, document and
// page, at the preview resolution.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support/agent_run.h"

namespace lentar::testing {
namespace {

namespace fs = std::filesystem;

// Width and height from the image header of a PNG file.
std::string PngSize(const std::string& png) {
  if (png.size() < 24 || !png.starts_with("\x89PNG"))
    return "not a PNG";
  const auto number = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
      value = value << 8 | static_cast<std::uint8_t>(png[at + i]);
    return std::to_string(value);
  };
  return number(16) + "x" + number(20);
}

TEST(PngPrinter, DrawsEveryPageAsAnImageOfItsOwn) {
  Sandbox sandbox;
  fs::create_directory(sandbox.PathOf("out"));
  const std::map<std::string, std::string> env{{"LENTAR_PRINTER", "png:" + sandbox.PathOf("out")}};
  ASSERT_EQ(sandbox.Print("one\r\n\x0Ctwo\r\n", env).exit_code, 0);
  ASSERT_EQ(sandbox.Print("\x18\r\nthree\r\n", env).exit_code, 0);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(sandbox.PathOf("out")))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"job-1-1.png", "job-1-2.png", "job-2-1.png"}));
  EXPECT_EQ(PngSize(sandbox.ReadFile("out/job-1-2.png")), "1240x1754");
  EXPECT_EQ(PngSize(sandbox.ReadFile("out/job-2-1.png")), "1754x1240");
}

// A spool file whose name is nearly as long as a file name may be: every page gets its image,
// named after the name cut so that every page's name fits.
TEST(PngPrinter, ASpoolFileWithALongNameGivesEveryPageAnImage) {
  Sandbox sandbox;
  fs::create_directory(sandbox.PathOf("out"));
  const std::string stem(250, 'r');
  sandbox.WriteFile(stem + ".spl", ".ti 2\r\none\r\n\x0Ctwo\r\n");
  const AgentResult result = sandbox.Run({"$", sandbox.PathOf(stem + ".spl")},
                                         {{"LENTAR_PRINTER", "png:" + sandbox.PathOf("out")}});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.err, "");
  const std::string kept = stem.substr(0, 229);
  EXPECT_EQ(Listing(sandbox.PathOf("out")),
            (std::vector<std::string>{kept + "-1-1.png", kept + "-1-2.png", kept + "-2-1.png",
                                      kept + "-2-2.png"}));
}

// Jobs of spool files of one name, at once into one directory, each take document numbers
// of their own: every job prints, and every document has all its pages.
TEST(PngPrinter, ConcurrentJobsIntoOneDirectoryTakeNumbersOfTheirOwn) {
  Sandbox sandbox;
  fs::create_directory(sandbox.PathOf("out"));
  const std::map<std::string, std::string> env{{"LENTAR_PRINTER", "png:" + sandbox.PathOf("out")}};
  constexpr int kJobs = 20;
  std::vector<std::unique_ptr<RunningAgent>> agents;
  for (int i = 0; i < kJobs; ++i) {
    const std::string dir = std::string("s").append(std::to_string(i));
    fs::create_directory(sandbox.PathOf(dir));
    sandbox.WriteFile(dir + "/job.spl", "one\r\n\x0Ctwo\r\n");
    // Constructed in place: a running agent is neither copied nor moved.
    agents.emplace_back(
        new RunningAgent(sandbox.Start({"$", sandbox.PathOf(dir + "/job.spl")}, env)));
  }
  for (auto& agent : agents) {
    const AgentResult result = agent->Wait();
    EXPECT_EQ(result.exit_code, 0) << result.err;
  }
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(sandbox.PathOf("out")))
    names.insert(entry.path().filename().string());
  std::set<std::string> expected;
  for (int d = 1; d <= kJobs; ++d) {
    for (int p = 1; p <= 2; ++p)
      expected.insert("job-" + std::to_string(d) + "-" + std::to_string(p) + ".png");
  }
  EXPECT_EQ(names, expected);
}

TEST(PngPrinter, AMissingDirectoryIsAnErrorOfThePrinter) {
  Sandbox sandbox;
  const AgentResult result =
      sandbox.Print("one\r\n", {{"LENTAR_PRINTER", "png:" + sandbox.PathOf("missing")}});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err, "Application Error: cannot write a document into " +
                            sandbox.PathOf("missing") + ": No such file or directory\n");
  EXPECT_TRUE(sandbox.Exists("job.spl"));
}

}  // namespace
}  // namespace lentar::testing
