// How a job ends, seen from outside the agent as the host sees it: the message shown, the
// exit code and whether the spool file is left in place.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/agent_run.h"

namespace lentar::testing {
namespace {

// Every "<spool>" in `text` replaced by `path`.
std::string WithSpoolPath(std::string text, const std::string& path) {
  for (auto at = text.find("<spool>"); at != std::string::npos; at = text.find("<spool>", at)) {
    text.replace(at, 7, path);
    at += path.size();
  }
  return text;
}

TEST(JobOutcome, MessageExitCodeAndSpoolFile) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;  // "<spool>" is the spool file's path
    std::string settings;                // the settings file's line; none when empty
    std::map<std::string, std::string> environment;
    std::string message;  // standard error, "<spool>" the spool file's path
    int exit_code;
    bool spool_kept;
  };
  const std::vector<Case> cases = {
      {"printed", {"$", "<spool>"}, "", {}, "", 0, false},
      {"no arguments", {}, "", {}, "lentar: Pro tisk z programu VERMIO.\n", 0, true},
      {"two dollar signs",
       {"$$", "<spool>"},
       "",
       {},
       "lentar: Pro tisk z programu VERMIO.\n",
       0,
       true},
      {"spool file missing",
       {"$", "<spool>.missing"},
       "",
       {},
       "Lentar04: Chyba: Nemohu otevřít soubor <spool>.missing\n",
       0,
       true},
      {"printer setup dialog not shown",
       {"$", "<spool>"},
       "97,0,0,0,1",
       {},
       "Lentar04: Tisk zrušen.\n",
       0,
       true},
      {"unknown printer",
       {"$", "<spool>"},
       "",
       {{"LENTAR_PRINTER", "nonsense:x"}},
       "Application Error: unknown printer \"nonsense:x\"\n",
       1,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Not ASCII: the agent finds its settings beside itself, and writes its trace, by any path.
    Sandbox sandbox("lentar-zkouška");
    sandbox.WriteFile("job.spl", "A\r\n");
    if (!c.settings.empty())
      sandbox.WriteSettings(c.settings);
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments)
      arguments.push_back(WithSpoolPath(argument, sandbox.SpoolPath()));
    std::map<std::string, std::string> environment = c.environment;
    environment.try_emplace("LENTAR_PRINTER", "trace:" + sandbox.PathOf("trace.txt"));
    const AgentResult result = sandbox.Run(arguments, environment);
    EXPECT_EQ(result.err, WithSpoolPath(c.message, sandbox.SpoolPath()));
    EXPECT_EQ(result.exit_code, c.exit_code);
    EXPECT_EQ(sandbox.Exists("job.spl"), c.spool_kept);
  }
}

// A spool file whose path is not ASCII is opened, printed and erased by that path, and a
// message names it unchanged.
TEST(JobOutcome, SpoolFileWithAccentedName) {
  Sandbox sandbox;
  const std::string name = "výpis žluťoučký.spl";
  sandbox.WriteFile(name, ".ti2\r\nA");
  AgentResult result = sandbox.Run({"$", sandbox.PathOf(name)}, {{"LENTAR_PRINTER", "trace:-"}});
  EXPECT_EQ(result.out,
            "begin portrait 4961x7016 dpi=600\n"
            "text 0 0 65 font=-100,-58,400,0,0\n"
            "end\n"
            "begin portrait 4961x7016 dpi=600\n"
            "text 0 0 65 font=-100,-58,400,0,0\n"
            "end\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_FALSE(sandbox.Exists(name));

  result = sandbox.Run({"$", sandbox.PathOf(name)}, {{"LENTAR_PRINTER", "trace:-"}});
  EXPECT_EQ(result.err, "Lentar04: Chyba: Nemohu otevřít soubor " + sandbox.PathOf(name) + "\n");
  EXPECT_EQ(result.exit_code, 0);
}

}  // namespace
}  // namespace lentar::testing
