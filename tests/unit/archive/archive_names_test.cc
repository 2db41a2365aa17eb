#include "archive/archive_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace lentar::archive {
namespace {

// The zone of the test's own process for as long as it lives.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ"))
      old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    if (old_.empty())
      ::unsetenv("TZ");
    else
      ::setenv("TZ", old_.c_str(), 1);
    ::tzset();
  }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  std::string old_;
};

// The names and the journal's time are those of the office's clock, summer time and winter
// time alike.
TEST(ArchiveNames, AreInLocalTime) {
  struct Case {
    const char* zone;
    std::time_t time;
    const char* journal_time;
    const char* month;
    const char* stem;
  };
  const Case cases[] = {
      // 2026-05-13 07:30:12 UTC
      {"Europe/Prague", 1778657412, "2026-05-13T09:30:12+02:00", "2026/05",
       "2026-05-13_093012_TISK"},
      // 2026-01-31 23:05:00 UTC, already February in Prague
      {"Europe/Prague", 1769900700, "2026-02-01T00:05:00+01:00", "2026/02",
       "2026-02-01_000500_TISK"},
      {"UTC", 1769900700, "2026-01-31T23:05:00+00:00", "2026/01", "2026-01-31_230500_TISK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.journal_time);
    const TimeZone zone(c.zone);
    EXPECT_EQ(JournalTime(c.time), c.journal_time);
    EXPECT_EQ(MonthDirectory(c.time), c.month);
    EXPECT_EQ(JobStem(c.time, "TISK"), c.stem);
  }
}

// A report's name goes into a file name as it is where it can: bytes of no character,
// control characters and slashes become "_", and a long name is cut on a character's edge.
TEST(ArchiveNames, KeepOnlyWhatAFileNameCanHold) {
  const TimeZone zone("UTC");
  struct Case {
    std::string report;
    std::string name;
  };
  const Case cases[] = {
      {"Faktura 17", "Faktura 17"},
      {"Výkaz zisku", "Výkaz zisku"},
      {"TISK\x8f", "TISK_"},  // a DOS name's byte of code page 852
      {"a\tb\x7f"
       "c",
       "a_b_c"},
      {"a/b", "a_b"},
      {"\xc3", "_"},  // a character cut short
      {std::string(199, 'x') + "ř", std::string(199, 'x')},
      {std::string(300, 'y'), std::string(200, 'y')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    EXPECT_EQ(JobStem(0, c.report), "1970-01-01_000000_" + c.name);
  }
}

TEST(ArchiveNames, NumberAFurtherJobOfTheSecondAndAFurtherDocument) {
  struct Case {
    int job;
    int document;
    const char* name;
  };
  const Case cases[] = {
      {1, 1, "S.pdf"},
      {1, 2, "S.2.pdf"},
      {2, 1, "S-2.pdf"},
      {3, 12, "S-3.12.pdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ArchiveFileName("S", c.job, c.document), c.name);
  }
}

}  // namespace
}  // namespace lentar::archive
