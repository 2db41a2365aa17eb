/*
 * Fills a GtkPrintSettings with the keys that the print dialog sets and checks the name and value
 * pairs that CupsJobOptionsOf makes of them. The first test goes through a table of fixed
 * settings. The second computes its expected value at run time, because the result depends on the
 * local time zone and the date.
 */
#include "backends/gtk/gtk_job_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lentar::platform {
namespace {

// Drops the one reference that gtk_print_settings_new hands to its caller, so settings are
// released even when an assertion leaves the test early.
struct Unref {
  void operator()(GtkPrintSettings* settings) const { g_object_unref(settings); }
};

// The settings as the dialog leaves them; the job's options in CUPS's form.
TEST(CupsJobOptionsOf, PassesEverySettingOfTheDialogButThePaperAndTheCopies) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> settings;
    backends::gtk::JobOptions options;
  };
  // A queue option loses its "cups-" prefix, and one with the value gtk-ignore-value is left out.
  // Page ranges gain one at both bounds, and a single page becomes a range: 0-2,4 gives 1-3,5-5.
  // Cover settings of none add nothing by themselves, but with one of them set both sides are
  // named.
  const std::vector<Case> cases = {
      {"defaults",
       {{"n-copies", "1"},
        {"collate", "false"},
        {"reverse", "false"},
        {"print-pages", "all"},
        {"print-at", "now"},
        {"cover-before", "none"},
        {"cover-after", "none"}},
       {}},
      {"the queue's own options but its paper",
       {{"cups-Duplex", "DuplexNoTumble"},
        {"cups-InputSlot", "Tray2"},
        {"cups-PageSize", "Letter"},
        {"cups-media", "na_letter_8.5x11in"},
        {"cups-Resolution", "gtk-ignore-value"},
        {"duplex", "horizontal"}},
       {{"Duplex", "DuplexNoTumble"}, {"InputSlot", "Tray2"}}},
      // The job makes the copies itself: CUPS is to make none of its own.
      {"copies collated, reversed",
       {{"n-copies", "3"}, {"collate", "true"}, {"reverse", "true"}},
       {{"outputorder", "reverse"}}},
      {"copies uncollated", {{"n-copies", "2"}, {"collate", "false"}}, {}},
      {"pages, counted from 0 by GTK",
       {{"print-pages", "ranges"}, {"page-ranges", "0-2,4"}},
       {{"page-ranges", "1-3,5-5"}}},
      {"on hold", {{"print-at", "on-hold"}}, {{"job-hold-until", "indefinite"}}},
      {"cover pages over the queue's",
       {{"cups-job-sheets", "none,none"}, {"cover-before", "standard"}, {"cover-after", "none"}},
       {{"job-sheets", "standard,none"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<GtkPrintSettings, Unref> settings(gtk_print_settings_new());
    for (const auto& [key, value] : c.settings)
      gtk_print_settings_set(settings.get(), key, value);
    backends::gtk::JobOptions options = backends::gtk::CupsJobOptionsOf(settings.get());
    // Both lists are sorted, so the order of the options is not part of what is checked.
    std::sort(options.begin(), options.end());
    backends::gtk::JobOptions expected = c.options;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(options, expected);
  }
}

// The hour the user gave, in local time, goes to CUPS in UTC.
TEST(CupsJobOptionsOf, ATimeToPrintIsGivenInUtc) {
  const std::unique_ptr<GtkPrintSettings, Unref> settings(gtk_print_settings_new());
  gtk_print_settings_set(settings.get(), "print-at", "at");
  gtk_print_settings_set(settings.get(), "print-at-time", "13:30");
  // Today's date is kept and only the time replaced, because the offset from UTC can change with
  // the date. With -1 in tm_isdst, mktime works out by itself whether summer time applies. In a
  // zone two hours ahead of UTC, 13:30 gives 11:30:00.
  std::tm today{};
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &today);
  today.tm_hour = 13;
  today.tm_min = 30;
  today.tm_sec = 0;
  today.tm_isdst = -1;
  const std::time_t then = std::mktime(&today);
  std::tm utc{};
  gmtime_r(&then, &utc);
  char expected[16];
  std::snprintf(expected, sizeof expected, "%02d:%02d:00", utc.tm_hour, utc.tm_min);
  EXPECT_EQ(backends::gtk::CupsJobOptionsOf(settings.get()),
            (backends::gtk::JobOptions{{"job-hold-until", expected}}));
  // Only the time is replaced; print-at still says "at". An hour of 25 is no time, so the job gets
  // no hold option at all.
  gtk_print_settings_set(settings.get(), "print-at-time", "25:00");
  EXPECT_EQ(backends::gtk::CupsJobOptionsOf(settings.get()), backends::gtk::JobOptions{});
}

}  // namespace
}  // namespace lentar::platform
