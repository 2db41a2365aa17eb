#include "job/application.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/desktop_language.h"
#include "tests/support/memory_job.h"
#include "tests/support/trace_lines.h"

namespace lentar {
namespace {

using testing::MemoryJob;
using testing::TraceText;

TEST(DefaultTitle, IsTheFileNameUpToItsFirstFullStopInNameCase) {
  struct Case {
    std::string path;
    std::string title;
  };
  const Case cases[] = {
      {"/usr/bin/lentar", "lentar"},
      {"/opt/LENTAR.EXE", "Lentar"},
      {"C:\\VERMIO\\LENTAR.EXE", "Lentar"},
      {"./LenTar.v2.bin", "Lentar"},
      {"lentar", "lentar"},
      {"/x.y/TISK", "Tisk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(job::DefaultTitle(c.path), c.title);
  }
}

// A job of the spool file `spool` on a page of 1000 by 300 pixels: three lines fill it.
MemoryJob JobOf(const std::string& spool) {
  MemoryJob job;
  job.io.files[MemoryJob::kSpoolPath] = spool;
  job.device = {.dpi = 600, .width = 1000, .height = 300};
  return job;
}

constexpr char kBegin[] = "begin portrait 1000x300 dpi=600\n";

TEST(RunAgent, ReportsTheFailuresOfTheSpoolFile) {
  // Three copies of two lines, read in chunks of 7 bytes: ".ti 3\r\n", "AB\r\nCD\r", "\n",
  // then the read that finds the end; each copy makes four reads.
  const std::string spool = ".ti 3\r\nAB\r\nCD\r\n";
  const std::string copy = kBegin + TraceText(0, 0, 'A') + TraceText(58, 0, 'B') +
                           TraceText(0, 100, 'C') + TraceText(58, 100, 'D') + "end\n";
  const std::string prefix = "Lentar04: Chyba: ";
  struct Case {
    const char* name;
    int fail_read_number;
    int open_error;
    int close_error;
    int erase_error;
    std::string trace;
    std::string message;
  };
  const Case cases[] = {
      {"cannot open", 0, ENOENT, 0, 0, "",
       prefix + "Nemohu otevřít soubor " + MemoryJob::kSpoolPath},
      {"first read fails", 1, 0, 0, 0, "",
       prefix + "Nemohu otevřít soubor " + MemoryJob::kSpoolPath},
      // The read after "CD\r" of the second copy: its first line has been drawn.
      {"read error in the second copy", 7, 0, 0, 0,
       copy + kBegin + TraceText(0, 0, 'A') + TraceText(58, 0, 'B') + "end\n",
       prefix + "Nemohu číst soubor " + MemoryJob::kSpoolPath},
      {"cannot close", 0, 0, EIO, 0, copy,
       prefix + "Nemohu zavřít soubor " + MemoryJob::kSpoolPath},
      {"cannot erase", 0, 0, 0, EACCES, copy + copy + copy,
       prefix + "Nemohu zrušit soubor " + MemoryJob::kSpoolPath},
  };
  // The host's messages are the same in every language.
  for (const platform::Catalogue* catalogue :
       {&platform::NoTranslations(), &testing::BuiltCatalogue("cs")}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      MemoryJob job = JobOf(spool);
      job.catalogue = catalogue;
      job.io.chunk_size = 7;
      job.io.fail_read_number = c.fail_read_number;
      job.io.open_error = c.open_error;
      job.io.close_error = c.close_error;
      job.io.erase_error = c.erase_error;
      EXPECT_EQ(job.Run(), 0);
      EXPECT_EQ(job.trace(), c.trace);
      EXPECT_EQ(job.messages(), std::vector<std::string>{c.message});
      EXPECT_EQ(job.errors(), 0);
      EXPECT_TRUE(job.SpoolKept());
    }
  }
}

TEST(RunAgent, EndsOnUncheckedInputOutputErrorsWithTheGenericReport) {
  // Three lines fill the 300-pixel page.
  struct Case {
    const char* name;
    std::string spool;
    std::size_t chunk_size;
    std::string trace;
  };
  const Case cases[] = {
      // "A\r\nBC\r\n" is the first chunk; the read after its last LF fails.
      {"the read after a skipped LF", "A\r\nBC\r\nD\r\n", 7,
       kBegin + TraceText(0, 0, 'A') + "end\n"},
      // "A\r\nB\r\nC\r\nD" is the first chunk: with the page full after C, the end-of-file
      // test needs the second read.
      {"the end-of-file test of the page-break rule", "A\r\nB\r\nC\r\nD\r\n", 10,
       kBegin + TraceText(0, 0, 'A') + TraceText(0, 100, 'B') + TraceText(0, 200, 'C') + "end\n"},
  };
  // It has the error icon; on a Czech desktop it says what happened before the error's own
  // text.
  const std::pair<const platform::Catalogue*, std::string> languages[] = {
      {&platform::NoTranslations(), ""},
      {&testing::BuiltCatalogue("cs"),
       "Tisk se nezdařil. Předejte prosím tuto zprávu správci.\n\n"}};
  for (const auto& [catalogue, explanation] : languages) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      MemoryJob job = JobOf(c.spool);
      job.catalogue = catalogue;
      job.io.chunk_size = c.chunk_size;
      job.io.fail_read_number = 2;
      EXPECT_EQ(job.Run(), 1);
      EXPECT_EQ(job.trace(), c.trace);
      EXPECT_EQ(job.messages(),
                std::vector<std::string>{"Application Error: " + explanation +
                                         "read error in the spool file: Input/output error"});
      EXPECT_EQ(job.errors(), 1);
      EXPECT_TRUE(job.SpoolKept());
    }
  }
}

}  // namespace
}  // namespace lentar
