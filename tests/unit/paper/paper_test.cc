/*
 * Checks with two tables how papers are named: PaperName from a PWG name and a size in
 * millimetres, PwgMediaName from a common name.
 */
#include "paper/paper.h"

#include <gtest/gtest.h>

namespace lentar::platform {
namespace {

TEST(PaperName, IsA4LetterOrTheSelfDescribingPwgName) {
  struct Case {
    const char* name;
    double width_mm;
    double height_mm;
    const char* expected;
  };
  // The na_ rows other than letter give their size in inches: 215.9 / 25.4 is 8.5 and 355.6 / 25.4
  // is 14. A name that already ends in its size gets no second one, and 100.0000001 is written as
  // 100.
  const Case cases[] = {
      {"iso_a4", 210, 297, "a4"},
      {"na_letter", 215.9, 279.4, "letter"},
      {"iso_a5", 148, 210, "iso_a5_148x210mm"},
      {"jis_b5", 182, 257, "jis_b5_182x257mm"},
      {"na_legal", 215.9, 355.6, "na_legal_8.5x14in"},
      {"na_index-4x6", 101.6, 152.4, "na_index-4x6_4x6in"},
      {"custom_box_100x150mm", 100, 150, "custom_box_100x150mm"},
      {"om_small-photo", 100.0000001, 150, "om_small-photo_100x150mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(paper::PaperName(c.name, c.width_mm, c.height_mm), c.expected);
  }
}

// A queue is asked for a paper by its PWG media name, also where an office named it by its
// common name.
TEST(PwgMediaName, GivesThePwgNameOfACommonNameInAnyCase) {
  struct Case {
    const char* paper;
    const char* expected;
  };
  // The last row is a full PWG name already and comes back unchanged.
  const Case cases[] = {
      {"a4", "iso_a4_210x297mm"},
      {"A5", "iso_a5_148x210mm"},
      {"b4", "iso_b4_250x353mm"},
      {"Letter", "na_letter_8.5x11in"},
      {"EXECUTIVE", "na_executive_7.25x10.5in"},
      {"jis_b5_182x257mm", "jis_b5_182x257mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paper);
    EXPECT_EQ(paper::PwgMediaName(c.paper), c.expected);
  }
}

}  // namespace
}  // namespace lentar::platform
