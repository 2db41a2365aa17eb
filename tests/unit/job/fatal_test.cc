#include "job/fatal.h"

#include <gtest/gtest.h>

#include <string>

namespace lentar {
namespace {

TEST(CutToCharacters, NeverCutsACharacterInTwo) {
  struct Case {
    std::string text;
    std::size_t count;
    std::string cut;
  };
  const Case cases[] = {
      {"", 3, ""},
      {"abc", 0, ""},
      {"abc", 2, "ab"},
      {"abc", 5, "abc"},
      {"čřž", 2, "čř"},
      {"ač€𝄞x", 4, "ač€𝄞"},
      {"ač€𝄞x", 3, "ač€"},
      // Bytes of no well-formed character count one each.
      {"\xff\xfe"
       "a",
       2, "\xff\xfe"},
      {"\xc4"
       "a",
       1, "\xc4"},              // a lead byte without its continuation
      {"\x80\x80", 1, "\x80"},  // continuation bytes alone
      {"\xc0\xaf"
       "a",
       1, "\xc0"},  // an overlong form
      {"\xed\xa0\x80"
       "a",
       2, "\xed\xa0"},                  // a surrogate
      {"\xf4\x90\x80\x80", 1, "\xf4"},  // beyond U+10FFFF
      {"a\xe2\x82", 3, "a\xe2\x82"},    // a character cut off at the end of the text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\" count " + std::to_string(c.count));
    EXPECT_EQ(job::CutToCharacters(c.text, c.count), c.cut);
  }
}

std::string MessageOf(void (*fail)(std::string_view), const std::string& text) {
  try {
    fail(text);
  } catch (const job::FatalStop& stop) {
    return stop.message();
  }
  return "(no stop)";
}

TEST(FatalError, PrefixesTheTextAndCutsTheWholeTo255Characters) {
  const std::string name(300, 'n');
  EXPECT_EQ(MessageOf(job::FatalError, "Nemohu číst soubor a.spl"),
            "Chyba: Nemohu číst soubor a.spl");
  EXPECT_EQ(MessageOf(job::FatalError, "Nemohu zrušit soubor " + name),
            "Chyba: Nemohu zrušit soubor " + name.substr(0, 255 - 28));
  EXPECT_EQ(MessageOf(job::FatalMessage, name), name.substr(0, 255));
  const std::string accented(300, 'a');
  EXPECT_EQ(MessageOf(job::FatalMessage, "ř" + accented), "ř" + accented.substr(0, 254));
}

}  // namespace
}  // namespace lentar
