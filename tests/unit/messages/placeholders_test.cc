/*
 * Runs each template through Filled with the same three named values and compares the whole
 * result, so a row shows what is replaced and what stays.
 */
#include "messages/placeholders.h"

#include <gtest/gtest.h>

namespace lentar::messages {
namespace {

TEST(Filled, ReplacesTheNamedPlacesOnceAndLeavesOtherBraces) {
  struct Case {
    const char* text;
    const char* filled;
  };
  // In "{{queue}}" the inner braces mark the place, and the outer pair stays around the value.
  const Case cases[] = {
      {"{queue} took {report}", "kancelar-a4 took TISK"},
      {"{report}{report}", "TISKTISK"},
      {"a {name} unknown", "a {name} unknown"},
      {"unclosed {queue", "unclosed {queue"},
      {"{{queue}}", "{kancelar-a4}"},
      // A value that holds a place's name is not filled in again.
      {"{path}", "/srv/{report}"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(
        Filled(c.text, {{"queue", "kancelar-a4"}, {"report", "TISK"}, {"path", "/srv/{report}"}}),
        c.filled);
  }
}

}  // namespace
}  // namespace lentar::messages
