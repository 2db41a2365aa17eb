// The agent on a Czech desktop and in the C locale: its own texts in the desktop's
// language, the host's fixed messages the same in every language.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/agent_run.h"
#include "tests/support/desktop_language.h"

namespace lentar::testing {
namespace {

TEST(DesktopLanguage, TheHostsFixedMessagesAreTheSameInEveryLanguage) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string settings;
    std::string message;
  };
  Sandbox sandbox;
  const std::vector<Case> cases = {
      {"no arguments", {}, "", "lentar: Pro tisk z programu VERMIO.\n"},
      {"spool file missing",
       {"$", sandbox.PathOf("missing.spl")},
       "",
       "Lentar04: Chyba: Nemohu otevřít soubor " + sandbox.PathOf("missing.spl") + "\n"},
      {"printer setup dialog not shown",
       {"$", sandbox.SpoolPath()},
       "97,0,0,0,1",
       "Lentar04: Tisk zrušen.\n"},
  };
  for (const Case& c : cases) {
    for (const char* locale : {"C", kCzech}) {
      SCOPED_TRACE(std::string(c.name) + " " + locale);
      sandbox.WriteSettings(c.settings);
      sandbox.WriteFile("job.spl", "Faktura 17\r\n");
      const AgentResult result = sandbox.Run(c.arguments, DesktopLanguage(locale));
      EXPECT_EQ(result.exit_code, 0);
      EXPECT_EQ(result.err, c.message);
      EXPECT_TRUE(sandbox.Exists("job.spl"));
    }
  }
}

// The generic report of an error the agent does not test for keeps its caption and exit
// code; on a Czech desktop its text says what happened and what to do before the error's own
// text, which is all it says in the C locale. On the console the blank line between the two
// is kept, while a line feed or an escape sequence in the error's own text (a printer named
// with them) is shown escaped, as everywhere on the console.
TEST(DesktopLanguage, TheGenericReportIsExplainedInTheDesktopsLanguage) {
  struct Case {
    const char* locale;
    const char* printer;
    const char* message;
  };
  const Case cases[] = {
      {"C", "nonsense:x", "Application Error: unknown printer \"nonsense:x\"\n"},
      {kCzech, "nonsense:x",
       "Application Error: Tisk se nezdařil. Předejte prosím tuto zprávu správci.\n\n"
       "unknown printer \"nonsense:x\"\n"},
      {"C", "nonsense:\x1b]0;PWNED\a\n\nx",
       "Application Error: unknown printer \"nonsense:\\x1b]0;PWNED\\x07\\x0a\\x0ax\"\n"},
      {kCzech, "nonsense:\x1b]0;PWNED\a\n\nx",
       "Application Error: Tisk se nezdařil. Předejte prosím tuto zprávu správci.\n\n"
       "unknown printer \"nonsense:\\x1b]0;PWNED\\x07\\x0a\\x0ax\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.printer);
    Sandbox sandbox;
    auto environment = DesktopLanguage(c.locale);
    environment["LENTAR_PRINTER"] = c.printer;
    const AgentResult result = sandbox.Print("Faktura 17\r\n", environment);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, c.message);
    EXPECT_TRUE(sandbox.Exists("job.spl"));
  }
}

}  // namespace
}  // namespace lentar::testing
