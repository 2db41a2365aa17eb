// The agent on a console whose locale is Latin-2: its messages on standard error are in the
// console's character set, what the set lacks transliterated, so that the terminal shows
// Czech letters and never the bytes of UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/agent_run.h"
#include "tests/support/desktop_language.h"

namespace lentar::testing {
namespace {

TEST(Latin2Console, MessagesOnStandardErrorAreInTheLocalesCharacterSet) {
  struct Case {
    const char* spool;  // the spool file's name, which is missing (UTF-8)
    const char* shown;  // the name as the message shows it (Latin-2)
  };
  const Case cases[] = {
      {"faktura.spl", "faktura.spl"},
      // Czech letters have their Latin-2 bytes.
      {"účty.spl", "\xFA\xE8ty.spl"},
      // What Latin-2 lacks is transliterated, or a question mark where it has no other way.
      {"cena-€.spl", "cena-EUR.spl"},
      {"\xE7\xA5\xA8.spl", "?.spl"},
  };
  Sandbox sandbox;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spool);
    const AgentResult result =
        sandbox.Run({"$", sandbox.PathOf(c.spool)}, DesktopLanguage(kCzechLatin2));
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err,
              "Lentar04: Chyba: Nemohu otev\xF8\xEDt soubor " + sandbox.dir() + c.shown + "\n");
  }
}

}  // namespace
}  // namespace lentar::testing
