/*
 * Checks how a display name is split and whether a display answers under it. ParseXDisplayName is
 * tested on a table of names alone, without any display. XDisplayAnswers is run against two
 * FakeDisplay objects and a time limit, and its last case shows that a name must parse before a
 * display can count as answering.
 */
#include "backends/gtk/x_display_probe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/support/fake_display.h"

namespace lentar::backends::gtk {
namespace {

using namespace std::chrono_literals;
using testing::FakeDisplay;

TEST(XDisplayProbe, ParsesTheNamesThatTheWindowSystemOpensAndNoOthers) {
  struct Case {
    const char* name;
    bool parsed;
    bool local = false;
    const char* host = "";
    unsigned number = 0;
  };
  // Display n uses TCP port 6000 + n, so 59535 reaches port 65535, the last one, and 59536 is
  // refused. A screen number is accepted but not returned. Both "unix:7" and "unix/:7" are local,
  // though only the first keeps "unix" as its host.
  const Case cases[] = {
      {":0", true, true, "", 0},
      {":0.1", true, true, "", 0},
      {":12345", true, true, "", 12345},
      {"unix:7", true, true, "unix", 7},
      {"unix/:7", true, true, "", 7},
      {"localhost:10.0", true, false, "localhost", 10},
      {"tcp/localhost:3", true, false, "localhost", 3},
      {"inet6/::1:3", true, false, "::1", 3},
      {"::1:3", true, false, "::1", 3},
      {"[::1]:3", true, false, "::1", 3},
      {":59535", true, true, "", 59535},
      {"", false},
      {"localhost", false},
      {":", false},
      {":x", false},
      {":-1", false},
      {":0.", false},
      {":0.x", false},
      {":59536", false},
      {":99999999999", false},
      {"host/name:0", false},
      {"unix/host/name:0", false},
      {"decnet::0", false},
      {"[::1:3", false},
      {"/tmp/launch-a/org.x:0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = ParseXDisplayName(c.name);
    ASSERT_EQ(parsed.has_value(), c.parsed);
    // A refused name has no parts to compare.
    if (!parsed)
      continue;
    EXPECT_EQ(parsed->local, c.local);
    EXPECT_EQ(parsed->host, c.host);
    EXPECT_EQ(parsed->number, c.number);
  }
}

// A display of five digits is asked like any other: one that never answers is none, within
// the bound, and one that answers is one. A name that cannot be parsed is none, unasked.
TEST(XDisplayProbe, AnswersOnlyForADisplayThatAnswers) {
  FakeDisplay silent(FakeDisplay::Behaviour::kSilent);
  FakeDisplay answering(FakeDisplay::Behaviour::kStalling);
  struct Case {
    std::string name;
    bool answers;
  };
  // The last name carries the number of the display that answers, so only its form can make the
  // result false.
  const Case cases[] = {
      {silent.name(), false},
      {answering.name(), true},
      {"unix" + answering.name() + ".0", true},
      {"host/name" + answering.name(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(XDisplayAnswers(c.name, 500ms), c.answers);
    // Far looser than the 500 ms given, so a slow machine passes but an endless wait does not.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  }
}

}  // namespace
}  // namespace lentar::backends::gtk
