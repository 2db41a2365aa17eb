/*
 * Parses plural headers of catalogues into a PluralRule and compares the form it picks for a range
 * of counts with expected digits. Parse refuses a malformed header by returning no value, while a
 * header that parses but yields an unusable number for some count falls back to form 0 when
 * FormFor is asked.
 */
#include "system/plural_rule.h"

#include <gtest/gtest.h>

#include <string>

namespace lentar::system {
namespace {

// The forms for 0 to 30, 101, 111, 122 and 1000, one digit each.
std::string FormsOf(const PluralRule& rule) {
  // The position of a digit up to 30 is its count, which makes a mismatch easy to place. One digit
  // is enough because no rule here has more than six forms.
  std::string forms;
  for (std::uint64_t n = 0; n <= 30; ++n)
    forms += std::to_string(rule.FormFor(n));
  // These counts tell n%100 from n%10 and from n itself: in Russian 101 takes form 0 as 1 does,
  // but 111 takes form 2.
  for (const std::uint64_t n : {101U, 111U, 122U, 1000U})
    forms += std::to_string(rule.FormFor(n));
  return forms;
}

// The rules of gettext's own table of languages, as their catalogues write them.
TEST(PluralRule, ChoosesTheFormsOfTheLanguagesAsGettextDoes) {
  struct Case {
    const char* language;
    const char* header;
    const char* forms;
  };
  // Each expected text is split after the digit for 30. In Polish 12 ends in 2 but has n%100
  // between 10 and 19, so it takes form 2, while 22 takes form 1.
  const Case cases[] = {
      {"Czech", "nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;",
       "2011122222222222222222222222222"
       "2222"},
      {"English", "nplurals=2; plural=n != 1;",
       "1011111111111111111111111111111"
       "1111"},
      {"French", "nplurals=2; plural=n>1;",
       "0011111111111111111111111111111"
       "1111"},
      {"Japanese", "nplurals=1; plural=0;",
       "0000000000000000000000000000000"
       "0000"},
      {"Polish",
       "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
       "2011122222222222222222111222222"
       "2212"},
      {"Russian",
       "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
       "n%100>=20) ? 1 : 2);",
       "2011122222222222222220111222222"
       "0212"},
      {"Slovenian",
       "nplurals=4; plural=(n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3);",
       "3012233333333333333333333333333"
       "0333"},
      {"Arabic",
       "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : "
       "n%100>=11 ? 4 : 5);",
       "0123333333344444444444444444444"
       "5445"},
      {"a header line of a catalogue, with blanks",
       "Plural-Forms: nplurals = 2 ; plural = ! ( n == 1 ) ;",
       "1011111111111111111111111111111"
       "1111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    const auto rule = PluralRule::Parse(c.header);
    ASSERT_TRUE(rule.has_value());
    EXPECT_EQ(FormsOf(*rule), c.forms);
  }
  // A rule made without a header answers as the English one: form 0 for 1 and form 1 for the other
  // counts.
  EXPECT_EQ(FormsOf(PluralRule()),
            "1011111111111111111111111111111"
            "1111");
}

// A value beyond the forms, or a division by zero, is the first form.
TEST(PluralRule, AValueThatIsNoFormIsTheFirst) {
  // With two forms the valid values are 0 and 1, and n + 2 is at least 2. In the last header n ==
  // 1 would make the right side true, yet form 0 is expected there too: the division by zero voids
  // the whole expression, not just its own operand.
  for (const char* header : {"nplurals=2; plural=n + 2;", "nplurals=2; plural=n / (n - n);",
                             "nplurals=2; plural=7 % (n - n) || (n == 1);"}) {
    SCOPED_TRACE(header);
    const auto rule = PluralRule::Parse(header);
    ASSERT_TRUE(rule.has_value());
    EXPECT_EQ(FormsOf(*rule).find_first_not_of('0'), std::string::npos) << FormsOf(*rule);
  }
}

TEST(PluralRule, AHeaderThatIsNoRuleIsRefused) {
  // Both parts must be there, with a count that is a number within bounds (0 and 101 are outside),
  // and the expression must be complete, use no variable but n and leave nothing over before the
  // semicolon.
  for (const char* header :
       {"", "nplurals=2;", "plural=n != 1;", "nplurals=0; plural=0;", "nplurals=101; plural=0;",
        "nplurals=x; plural=0;", "nplurals=; plural=0;", "nplurals=  ; plural=0;",
        "nplurals=2; plural=n !=;", "nplurals=2; plural=(n == 1;", "nplurals=2; plural=n ? 1;",
        "nplurals=2; plural=m;", "nplurals=2; plural=n == 1 junk;"}) {
    SCOPED_TRACE(header);
    EXPECT_FALSE(PluralRule::Parse(header).has_value());
  }
}

}  // namespace
}  // namespace lentar::system
