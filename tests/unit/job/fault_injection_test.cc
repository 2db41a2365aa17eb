// Every file operation of a job made to fail in turn, through the file layer's seam: each
// failure gives its message or the generic report, the pages drawn so far are kept (the open
// document ended), and the spool file stays in place.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/memory_job.h"

namespace lentar::testing {
namespace {

// Two copies; a line with an LF inside it, a drawn byte, and CR LF after every line.
constexpr char kSpool[] = ".ti2\r\nA\nB\r\n\xDA\r\n";
constexpr std::size_t kSpoolSize = sizeof kSpool - 1;
constexpr char kSettings[] = "120,1,1,1,0\r\n";
// A copy's document begins once the copy has read its header line and its first line of
// text whole, ".ti2\r\nA\nB\r\n", and the byte after them, which its reader reads ahead: a
// failure before that leaves no trace of the copy.
constexpr std::size_t kHeaderAndFirstLine = 11;

// The job of kSpool, with the settings file `settings` when it is not null.
MemoryJob TwoCopyJob(const char* settings) {
  MemoryJob job;
  job.io.chunk_size = 1;  // one read a byte: every byte's read can be made to fail
  job.io.files[MemoryJob::kSpoolPath] = kSpool;
  if (settings != nullptr)
    job.io.files[MemoryJob::kSettingsPath] = settings;
  return job;
}

// The first document of a trace, its "end" line included.
std::string FirstDocument(const std::string& trace) {
  return trace.substr(0, trace.find("end\n") + 4);
}

// A trace that stops early must be the finished job's trace cut at that point, with the
// document that was open ended. An empty trace is not one: a job that stops before its
// first document is expected to leave no trace by the test itself.
void ExpectCutShort(const std::string& trace, const std::string& finished) {
  ASSERT_TRUE(trace.ends_with("end\n")) << trace;
  const std::string drawn = trace.substr(0, trace.size() - 4);
  EXPECT_TRUE(finished.starts_with(drawn)) << trace;
}

TEST(FaultInjection, EveryReadOfTheSpoolAndSettingsFilesFailingInTurn) {
  MemoryJob defaults = TwoCopyJob(nullptr);
  ASSERT_EQ(defaults.Run(), 0);
  MemoryJob clean = TwoCopyJob(kSettings);
  ASSERT_EQ(clean.Run(), 0);
  ASSERT_NE(clean.trace(), defaults.trace());  // the settings show in the trace
  const int settings_reads = clean.io.reads - 2 * static_cast<int>(kSpoolSize + 1);
  ASSERT_GT(settings_reads, 0);

  for (int n = 1; n <= clean.io.reads; ++n) {
    SCOPED_TRACE("read " + std::to_string(n) + " fails");
    MemoryJob job = TwoCopyJob(kSettings);
    job.io.fail_read_number = n;
    const int exit_code = job.Run();
    if (n <= settings_reads) {
      // Reading the settings never fails the job: the defaults stand.
      EXPECT_EQ(exit_code, 0);
      EXPECT_TRUE(job.messages().empty());
      EXPECT_EQ(job.trace(), defaults.trace());
      EXPECT_FALSE(job.SpoolKept());
      continue;
    }
    // Read i of a copy reads the file's byte i - 1, or finds its end after the last byte.
    const int copy = (n - settings_reads - 1) / static_cast<int>(kSpoolSize + 1) + 1;
    const std::size_t i = static_cast<std::size_t>(n - settings_reads - 1) % (kSpoolSize + 1) + 1;
    const bool after_terminator_lf = i >= 3 && kSpool[i - 2] == '\n' && kSpool[i - 3] == '\r';
    const std::string expected =
        i == 1 ? std::string("Lentar04: Chyba: Nemohu otevřít soubor ") + MemoryJob::kSpoolPath
        : after_terminator_lf
            ? "Application Error: read error in the spool file: Input/output error"
            : std::string("Lentar04: Chyba: Nemohu číst soubor ") + MemoryJob::kSpoolPath;
    EXPECT_EQ(exit_code, after_terminator_lf ? 1 : 0);
    EXPECT_EQ(job.messages(), std::vector<std::string>{expected});
    EXPECT_TRUE(job.SpoolKept());
    if (copy == 1 && i <= kHeaderAndFirstLine + 1) {
      EXPECT_EQ(job.trace(), "");
    } else {
      ExpectCutShort(job.trace(), clean.trace());
    }
    if (copy == 2) {
      EXPECT_TRUE(job.trace().starts_with(FirstDocument(clean.trace())));
    }
  }
}

TEST(FaultInjection, OpenCloseAndEraseFailures) {
  MemoryJob clean = TwoCopyJob(nullptr);
  ASSERT_EQ(clean.Run(), 0);
  const std::string first_copy = FirstDocument(clean.trace());

  struct Case {
    const char* name;
    int MemoryFileIo::*field;
    int value;
    std::string message;
    std::string trace;
  };
  const std::string prefix = "Lentar04: Chyba: ";
  const Case cases[] = {
      {"every open fails", &MemoryFileIo::open_error, EACCES,
       prefix + "Nemohu otevřít soubor " + MemoryJob::kSpoolPath, ""},
      // Open 1 is the settings file's, open 2 the first copy's.
      {"the second copy's open fails", &MemoryFileIo::fail_open_number, 3,
       prefix + "Nemohu otevřít soubor " + MemoryJob::kSpoolPath, first_copy},
      {"every close fails", &MemoryFileIo::close_error, EIO,
       prefix + "Nemohu zavřít soubor " + MemoryJob::kSpoolPath, first_copy},
      {"the erase fails", &MemoryFileIo::erase_error, EACCES,
       prefix + "Nemohu zrušit soubor " + MemoryJob::kSpoolPath, clean.trace()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryJob job = TwoCopyJob(nullptr);
    job.io.*c.field = c.value;
    EXPECT_EQ(job.Run(), 0);
    EXPECT_EQ(job.messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(job.trace(), c.trace);
    EXPECT_TRUE(job.SpoolKept());
  }
}

// The host may put a new report under the spool file's name while a job prints: only the
// file opened first is printed and erased, and the new one is kept unprinted.
TEST(FaultInjection, SpoolFileReplacedWhileTheJobPrints) {
  MemoryJob clean = TwoCopyJob(nullptr);
  ASSERT_EQ(clean.Run(), 0);
  const std::string prefix = std::string("Lentar04: Chyba: ");
  static constexpr char kNewReport[] = "new report\r\n";
  struct Case {
    const char* name;
    int read_number;  // the read before which the file is replaced
    std::string message;
    std::string trace;
  };
  const int copy_reads = static_cast<int>(kSpoolSize + 1);
  const Case cases[] = {
      {"in the first copy", 5, prefix + "Nemohu otevřít soubor " + MemoryJob::kSpoolPath,
       FirstDocument(clean.trace())},
      {"in the last copy", copy_reads + 5, prefix + "Nemohu zrušit soubor " + MemoryJob::kSpoolPath,
       clean.trace()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryJob job = TwoCopyJob(nullptr);
    job.io.on_read = [&job, &c](int n) {
      if (n == c.read_number)
        job.io.Replace(MemoryJob::kSpoolPath, kNewReport);
    };
    EXPECT_EQ(job.Run(), 0);
    EXPECT_EQ(job.messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(job.trace(), c.trace);
    EXPECT_EQ(job.io.files[MemoryJob::kSpoolPath], kNewReport);
  }
}

// A spool file cut short, at every length, while a copy reads it or after the first copy
// has read it whole, is a read error of the spool file wherever its end is found: within a
// line, after a terminator's LF or by the end-of-file test. Every copy is of the file as the
// first copy found it, and nothing read after the cut is printed: a cut before the first
// read prints nothing at all.
TEST(FaultInjection, SpoolFileCutShort) {
  MemoryJob clean = TwoCopyJob(nullptr);
  ASSERT_EQ(clean.Run(), 0);
  const std::string message =
      std::string("Lentar04: Chyba: Nemohu číst soubor ") + MemoryJob::kSpoolPath;
  const int reads_of_a_copy = static_cast<int>(kSpoolSize + 1);
  struct Case {
    const char* when;
    int before_read;       // the file is cut just before this read
    bool first_copy_done;  // the first copy printed whole
  };
  const Case cases[] = {
      {"while the first copy reads it", 1, false},
      {"between the copies", reads_of_a_copy, true},
      {"while the second copy reads it", reads_of_a_copy + 1, true},
  };
  for (const Case& c : cases) {
    for (std::size_t length = 0; length < kSpoolSize; ++length) {
      SCOPED_TRACE(std::string(c.when) + ", cut to " + std::to_string(length));
      MemoryJob job = TwoCopyJob(nullptr);
      job.io.on_read = [&](int n) {
        if (n == c.before_read)
          job.io.files[MemoryJob::kSpoolPath].resize(length);
      };
      EXPECT_EQ(job.Run(), 0);
      EXPECT_EQ(job.messages(), std::vector<std::string>{message});
      EXPECT_TRUE(job.SpoolKept());
      if (c.before_read == 1) {
        EXPECT_EQ(job.trace(), "");
      } else {
        ExpectCutShort(job.trace(), clean.trace());
      }
      if (c.first_copy_done) {
        EXPECT_TRUE(job.trace().starts_with(FirstDocument(clean.trace())));
      }
    }
  }
}

// The host writes its next report into the spool file itself (opened with O_TRUNC, or
// appended to) while the job prints it: the old report's pages read before the write are
// printed, nothing of the new one, and the job ends with the read error, the new report
// kept. A write is found by the file's size, modification time or change time, after every
// read, at every copy's open and before the erase.
TEST(FaultInjection, SpoolFileWrittenIntoWhileTheJobPrints) {
  MemoryJob clean = TwoCopyJob(nullptr);
  ASSERT_EQ(clean.Run(), 0);
  const std::string first_copy = FirstDocument(clean.trace());
  const std::string message =
      std::string("Lentar04: Chyba: Nemohu číst soubor ") + MemoryJob::kSpoolPath;
  const std::string same_size(kSpoolSize, 'X');
  struct Write {
    const char* name;
    std::string data;
    bool keeps_modification_time;  // put back afterwards, as touch -r does
  };
  const Write writes[] = {
      {"rewritten longer", "NEW REPORT\r\n" + same_size + "\r\n", false},
      {"rewritten at the same size", same_size, false},
      {"rewritten, its modification time put back", same_size, true},
      {"appended to", std::string(kSpool) + "MORE\r\n", false},
  };
  enum class Printed { kNothing, kPartOfTheFirstCopy, kTheFirstCopy, kPartOfTheSecond, kBoth };
  const int copy_reads = static_cast<int>(kSpoolSize + 1);
  struct When {
    const char* name;
    int before_read;   // the write comes just before this read...
    int before_close;  // ...or just before this close of the spool file
    Printed printed;
  };
  // Read 13 reads the CR of the copy's last line, once the first line is printed.
  const When whens[] = {
      {"before the first read", 1, 0, Printed::kNothing},
      {"in the first copy", 13, 0, Printed::kPartOfTheFirstCopy},
      {"between the copies", 0, 1, Printed::kTheFirstCopy},
      {"in the second copy", copy_reads + 13, 0, Printed::kPartOfTheSecond},
      {"after the last copy, before the erase", 0, 2, Printed::kBoth},
  };
  for (const Write& w : writes) {
    for (const When& when : whens) {
      SCOPED_TRACE(std::string(w.name) + " " + when.name);
      MemoryJob job = TwoCopyJob(nullptr);
      const auto write = [&] {
        const platform::FileTimes before = job.io.times[MemoryJob::kSpoolPath];
        job.io.Rewrite(MemoryJob::kSpoolPath, w.data);
        if (w.keeps_modification_time)
          job.io.times[MemoryJob::kSpoolPath].modified = before.modified;
      };
      job.io.on_read = [&](int n) {
        if (n == when.before_read)
          write();
      };
      job.io.on_close = [&](int n) {
        if (n == when.before_close)
          write();
      };
      EXPECT_EQ(job.Run(), 0);
      EXPECT_EQ(job.messages(), std::vector<std::string>{message});
      EXPECT_EQ(job.io.files[MemoryJob::kSpoolPath], w.data);
      const std::string& trace = job.trace();
      switch (when.printed) {
        case Printed::kNothing:
          EXPECT_EQ(trace, "");
          break;
        case Printed::kPartOfTheFirstCopy:
          ExpectCutShort(trace, clean.trace());
          EXPECT_LT(trace.size(), first_copy.size());
          break;
        case Printed::kTheFirstCopy:
          EXPECT_EQ(trace, first_copy);
          break;
        case Printed::kPartOfTheSecond:
          ExpectCutShort(trace, clean.trace());
          EXPECT_TRUE(trace.starts_with(first_copy));
          EXPECT_LT(trace.size(), clean.trace().size());
          break;
        case Printed::kBoth:
          EXPECT_EQ(trace, clean.trace());
          break;
      }
    }
  }
}

}  // namespace
}  // namespace lentar::testing
