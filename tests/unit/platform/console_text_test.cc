/*
 * Checks how text is made fit to show on a terminal: control characters come out as visible
 * escapes, while other bytes pass unchanged even when they are not valid UTF-8. ConsoleText treats
 * a line feed like any other control character; ConsoleLine spares the one that ends the line.
 */
#include "platform/console_text.h"

#include <gtest/gtest.h>

#include <string>

namespace lentar::platform {
namespace {

TEST(ConsoleText, ShowsEveryControlCharacterEscapedAndKeepsTheRest) {
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  };
  // Literals are split before "2J" because a hex escape would otherwise take the 2 as a further
  // digit. The NUL case passes its length, 4, since the string would else end at the NUL. In the
  // overlong form, E0 stays while 82 and 9B, both within 80 to 9F, are escaped singly.
  const Case cases[] = {
      {"plain", "Chyba: Nemohu otevřít soubor /a b.spl", "Chyba: Nemohu otevřít soubor /a b.spl"},
      {"an escape sequence setting the title", "/x/\x1b]0;PWNED\a.spl",
       "/x/\\x1b]0;PWNED\\x07.spl"},
      {"line ends and a tab", "a\nb\rc\td", "a\\x0ab\\x0dc\\x09d"},
      {"NUL and DEL", std::string("a\0b\x7F", 4), "a\\x00b\\x7f"},
      {"a C1 control in UTF-8",
       "a\xC2\x9B"
       "2J",
       "a\\u009b2J"},
      {"the first character after the C1 controls", "a\xC2\xA0", "a\xC2\xA0"},
      {"a C1 byte of no UTF-8 character",
       "a\x9B"
       "2J",
       "a\\x9b2J"},
      {"bytes that are not UTF-8 otherwise", "chyb\xE9jc\xED.spl", "chyb\xE9jc\xED.spl"},
      {"a character cut short", "a\xC5", "a\xC5"},
      {"a C1 control in an overlong form", "a\xE0\x82\x9B", "a\xE0\\x82\\x9b"},
      {"a backslash", "C:\\spool\\job.spl", "C:\\spool\\job.spl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ConsoleText(c.text), c.shown);
  }
}

// A line keeps its own end, and only that: a line feed before it is shown escaped.
TEST(ConsoleText, ALineKeepsItsEndAndShowsTheRestEscaped) {
  struct Case {
    const char* line;
    const char* shown;
  };
  // A missing line feed is added, and of two at the end only the last remains a real one.
  const Case cases[] = {
      {"lentar: printed\n", "lentar: printed\n"},
      {"lentar: printed", "lentar: printed\n"},
      {"lentar: /x/\x1b]0;PWNED\a\n.pdf\n", "lentar: /x/\\x1b]0;PWNED\\x07\\x0a.pdf\n"},
      {"lentar: two ends\n\n", "lentar: two ends\\x0a\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ConsoleLine(c.line), c.shown);
  }
}

}  // namespace
}  // namespace lentar::platform
