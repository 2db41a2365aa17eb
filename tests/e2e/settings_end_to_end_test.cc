/*
 * Runs the agent on tiny spools under different settings and compares the trace it prints, so a
 * setting shows up as a changed position, font or pen. A Sandbox gets its settings file, or
 * something standing in its place, before Print starts the agent, since the job reads its settings
 * from there. The tests also cover a settings file that must be ignored, one that cannot be read
 * and one far too long.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "tests/support/agent_run.h"

namespace lentar::testing {
namespace {

// A4 in pixels: 210 mm / 25.4 * 600 is 4961, and 297 mm gives 7016. The 300 dpi case needs its own
// line.
constexpr char kBegin600[] = "begin portrait 4961x7016 dpi=600\n";

TEST(SettingsEndToEnd, MarginsScaleAndHeavyPrintReachTheOutput) {
  struct Case {
    const char* name;
    std::optional<std::string> settings;  // nullopt: no settings file
    std::string spool;
    std::map<std::string, std::string> environment;
    std::string expected;
  };
  // The fields are scale in percent, top margin, left margin, heavy print and asking for the
  // printer. A left margin of 1 is a centimetre, 600 / 2.54 = 236 pixels, while a top margin of 1
  // gives 220. A cell is 60 pixels wide at scale 100, so 97 gives 58.2, printed as 58. The page
  // offset keeps the fraction: at 300 dpi ten columns of 29.1 are 291, and 177 + 291 = 468.
  const Case cases[] = {
      {"no settings file",
       std::nullopt,
       "A",
       {},
       std::string(kBegin600) + "text 0 0 65 font=-100,-58,400,0,0\nend\n"},
      {"left margin 1",
       "97,0,1,0,0",
       "A",
       {},
       std::string(kBegin600) + "text 236 0 65 font=-100,-58,400,0,0\nend\n"},
      {"top margin 1",
       "97,1,0,0,0",
       "A",
       {},
       std::string(kBegin600) + "text 0 220 65 font=-100,-58,400,0,0\nend\n"},
      {"top margin 0.42, left margin 2.5",
       "97,0.42,2.5,0,0",
       "A",
       {},
       std::string(kBegin600) + "text 591 92 65 font=-100,-58,400,0,0\nend\n"},
      {"top margin out of range gives 0.42",
       "97,10,0,0,0",
       "A",
       {},
       std::string(kBegin600) + "text 0 92 65 font=-100,-58,400,0,0\nend\n"},
      {"scale 100",
       "100,0,0,0,0",
       "AB",
       {},
       std::string(kBegin600) +
           "text 0 0 65 font=-100,-60,400,0,0\ntext 60 0 66 font=-100,-60,400,0,0\nend\n"},
      {"scale out of range gives 98",
       "200,0,0,0,0",
       "AB",
       {},
       std::string(kBegin600) +
           "text 0 0 65 font=-100,-59,400,0,0\ntext 59 0 66 font=-100,-59,400,0,0\nend\n"},
      {"scale and page offset",
       "100,0,1,0,0",
       ".po 5\r\nA",
       {},
       std::string(kBegin600) + "text 536 0 65 font=-100,-60,400,0,0\nend\n"},
      {"heavy print",
       "97,0,0,1,0",
       "A\xC4",
       {},
       std::string(kBegin600) +
           "text 0 0 65 font=-100,-58,700,0,0\nline 58 50 116 50 pen=black,8\nend\n"},
      {"300 dpi",
       "97,0.42,1.5,0,0",
       ".po 10\r\nA",
       {{"LENTAR_DPI", "300"}},
       "begin portrait 2480x3508 dpi=300\ntext 468 46 65 font=-50,-29,400,0,0\nend\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox sandbox;
    if (c.settings)
      sandbox.WriteSettings(*c.settings);
    const AgentResult result = sandbox.Print(c.spool, c.environment);
    EXPECT_EQ(result.out, c.expected);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_code, 0);
  }
}

TEST(SettingsEndToEnd, AskPrinterRunsThePrinterDialog) {
  // Without a display the dialog cannot be shown, which counts as cancelled.
  Sandbox sandbox;
  sandbox.WriteSettings("97,0,0,0,1");
  const AgentResult result = sandbox.Print("A");
  EXPECT_EQ(result.out, "");
  // Only searched for, since a failing display may add messages of its own.
  EXPECT_NE(result.err.find("Tisk zrušen."), std::string::npos) << result.err;
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(sandbox.Exists("job.spl"));
}

// Makes `dir` the working directory of the test process, and so of the agents it starts,
// until the end of the scope.
class WorkingDirectory {
 public:
  // The old directory is saved in the initializer, before the body changes it.
  explicit WorkingDirectory(const std::string& dir) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~WorkingDirectory() { std::filesystem::current_path(previous_); }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

TEST(SettingsEndToEnd, IgnoresASettingsFileInTheWorkingDirectory) {
  Sandbox agent;
  Sandbox elsewhere;
  // Were this file read, the A would move to x 236 with a font of width 60 and weight 700.
  elsewhere.WriteSettings("100,0,1,1,0");
  // Declared after both sandboxes, so it is destroyed first and the process has left the directory
  // before its sandbox goes.
  const WorkingDirectory working(elsewhere.dir());
  const AgentResult result = agent.Print("A");
  EXPECT_EQ(result.out, std::string(kBegin600) + "text 0 0 65 font=-100,-58,400,0,0\nend\n");
  EXPECT_EQ(result.exit_code, 0);
}

TEST(SettingsEndToEnd, UnreadableSettingsFilesGiveTheDefaults) {
  // A directory cannot be read; a FIFO without a writer would block a reader for ever.
  for (const bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a directory");
    Sandbox sandbox;
    const std::string path = sandbox.PathOf("LENTAR98.INI");
    if (fifo)
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    else
      std::filesystem::create_directory(path);
    const AgentResult result = sandbox.Print("A");
    EXPECT_EQ(result.out, std::string(kBegin600) + "text 0 0 65 font=-100,-58,400,0,0\nend\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_code, 0);
    // The spool file is gone, so the job counts as printed in spite of the settings.
    EXPECT_FALSE(sandbox.Exists("job.spl"));
  }
}

TEST(SettingsEndToEnd, TakesOnlyTheStartOfAHugeSettingsFile) {
  // 50 MB without a line end (zero bytes after the fields, stored sparsely).
  Sandbox sandbox;
  sandbox.WriteSettings("100,0,1,0,0");
  std::filesystem::resize_file(sandbox.PathOf("LENTAR98.INI"), 50u << 20);
  const AgentResult result = sandbox.Print("A");
  // Both 236 and 60 come from the file's fields, so its start was used and not the defaults.
  EXPECT_EQ(result.out, std::string(kBegin600) + "text 236 0 65 font=-100,-60,400,0,0\nend\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 0);
}

}  // namespace
}  // namespace lentar::testing
