/*
 * Gives the configuration reader texts held in memory and compares what it finds, each value with
 * the file and line it came from, or the exact words of the fault. Read goes through the paths in
 * order, a later file overriding an earlier one, and throws at a fault; Check takes the same paths
 * but gathers the faults and goes on. The messages carry line numbers, so adding or removing a
 * line in a sample text shifts the expected ones. ParseMargins is tested directly, without a file.
 */
#include "config/configuration.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "tests/support/memory_file_io.h"

namespace lentar::config {
namespace {

using testing::MemoryFileIo;

constexpr char kMachine[] = "/etc/lentar/lentar.conf";
constexpr char kUser[] = "/home/u/.config/lentar/lentar.conf";

// The order of the paths is the precedence: the user's file comes last and so wins.
Configuration ReadBoth(MemoryFileIo& io) {
  return Configuration::Read(io, {kMachine, kUser});
}

// Joins value and origin, so one comparison shows both what was read and which file won; "-"
// stands for a key that no file sets.
std::string ValueOf(const Configuration& configuration, const char* key) {
  const auto setting = configuration.Find(key);
  return setting ? setting->value + " @" + setting->origin : "-";
}

// The user's file goes over the machine's, key by key; a missing file gives nothing.
TEST(Configuration, TheUsersFileOverridesTheMachinesKeyByKey) {
  MemoryFileIo io;
  io.files[kMachine] =
      "# the office\n"
      "printer = cups:office\n"
      "\n"
      "  paper=letter  \r\n"
      "archive = /srv/archive\n"
      "preview = always\n"
      "notify = all\n";
  // The byte order mark has to be skipped for the first key to be known. A hex escape takes in
  // every hex digit after it, so a key beginning with a to f could not follow \xBF directly in the
  // same literal.
  io.files[kUser] =
      "\xEF\xBB\xBFpaper = a4\npdf-directory = ~/Tisk\npreview = never\nnotify = problems\n";
  const Configuration both = ReadBoth(io);
  EXPECT_EQ(ValueOf(both, kPrinter), "cups:office @/etc/lentar/lentar.conf:2");
  EXPECT_EQ(ValueOf(both, kPaper), "a4 @" + std::string(kUser) + ":1");
  EXPECT_EQ(ValueOf(both, kPdfDirectory), "~/Tisk @" + std::string(kUser) + ":2");
  EXPECT_EQ(ValueOf(both, kArchive), "/srv/archive @/etc/lentar/lentar.conf:5");
  EXPECT_EQ(ValueOf(both, kPdfMargins), "-");
  EXPECT_EQ(ValueOf(both, kPreview), "never @" + std::string(kUser) + ":3");
  EXPECT_EQ(ValueOf(both, kNotify), "problems @" + std::string(kUser) + ":4");

  // The user's file sets no printer, so nothing remains once the machine's file is gone.
  io.files.erase(kMachine);
  EXPECT_EQ(ValueOf(ReadBoth(io), kPrinter), "-");
  io.files.clear();
  EXPECT_EQ(ValueOf(ReadBoth(io), kPaper), "-");
}

TEST(Configuration, AFaultNamesTheFileAndTheLine) {
  struct Case {
    // A std::string and not a pointer, as one case holds a NUL byte in its middle, which would end
    // a C string early.
    std::string text;
    const char* message;
  };
  // Each text has one fault. A # begins a comment only at the start of a line: in "a4 # office" it
  // belongs to the value. The words always, never, all and problems are matched with their case,
  // unlike paper names.
  const Case cases[] = {
      {"paper = a4\n# x\npapr = a4\n", "/etc/lentar/lentar.conf:3: unknown key \"papr\""},
      {"printer\n", "/etc/lentar/lentar.conf:1: not \"key = value\": \"printer\""},
      {"printer =\n", "/etc/lentar/lentar.conf:1: no value for \"printer\""},
      {"paper = a11\n",
       "/etc/lentar/lentar.conf:1: unknown paper \"a11\" (a paper is a0 to a10, b0 to b10, "
       "letter, legal or executive, in any case, or a PWG media name with its size, such as "
       "iso_a5_148x210mm)"},
      {"paper = a4 # office\n",
       "/etc/lentar/lentar.conf:1: unknown paper \"a4 # office\" (a paper is a0 to a10, b0 to "
       "b10, letter, legal or executive, in any case, or a PWG media name with its size, such "
       "as iso_a5_148x210mm)"},
      {"\n\npdf-margins = 5 5\n",
       "/etc/lentar/lentar.conf:3: invalid pdf-margins \"5 5\" (millimetres from 0 to 100: one "
       "value, or four for the top, right, bottom and left)"},
      {"pdf-directory = PDF\n", "/etc/lentar/lentar.conf:1: \"PDF\" is not an absolute directory"},
      {std::string("archive = /srv/a") + '\0' + "b\n",
       "/etc/lentar/lentar.conf:1: a control character in the line"},
      {"pa\x1bper = a4\n", "/etc/lentar/lentar.conf:1: a control character in the line"},
      {"archive = ~archive\n",
       "/etc/lentar/lentar.conf:1: \"~archive\" is not an absolute directory"},
      {"preview = Always\n",
       "/etc/lentar/lentar.conf:1: invalid preview \"Always\" (always or never)"},
      {"preview = yes\n", "/etc/lentar/lentar.conf:1: invalid preview \"yes\" (always or never)"},
      {"notify = All\n", "/etc/lentar/lentar.conf:1: invalid notify \"All\" (all or problems)"},
      {"notify = none\n", "/etc/lentar/lentar.conf:1: invalid notify \"none\" (all or problems)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MemoryFileIo io;
    io.files[kMachine] = c.text;
    try {
      ReadBoth(io);
      // Does not throw or return, so the cases after this one still run.
      ADD_FAILURE() << "no error";
    } catch (const ConfigurationError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

// Where the system gives its keys, any other key, however well written, is a fault that
// names the key and the system; an unknown key stays unknown.
TEST(Configuration, AKeyThatDoesNotApplyOnTheSystemIsAFaultNamingIt) {
  // Leaves out archive, preview and the two pdf keys, which are known keys all the same and so get
  // a message other than "unknown key".
  constexpr std::string_view kWindowsKeys[] = {kPrinter, kPaper, kNotify};
  const SystemKeys windows{"Windows", kWindowsKeys};
  struct Case {
    const char* text;
    const char* message;  // null for none
  };
  // The directory "PDF" is relative and would be a fault anywhere, yet the message is about the
  // key: whether a key applies is settled before its value is looked at.
  const Case cases[] = {
      {"\xEF\xBB\xBFprinter = gdi:kancelar\r\npaper = a5\r\nnotify = all\r\n", nullptr},
      {"archive = /srv/archiv\n",
       "/etc/lentar/lentar.conf:1: the key \"archive\" does not apply on Windows"},
      {"printer = gdi:x\npreview = always\n",
       "/etc/lentar/lentar.conf:2: the key \"preview\" does not apply on Windows"},
      {"pdf-directory = PDF\n",
       "/etc/lentar/lentar.conf:1: the key \"pdf-directory\" does not apply on Windows"},
      {"papr = a4\n", "/etc/lentar/lentar.conf:1: unknown key \"papr\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MemoryFileIo io;
    io.files[kMachine] = c.text;
    try {
      const Configuration read = Configuration::Read(io, {kMachine}, &windows);
      // Reached only when nothing was thrown, which is right just for the case with a null
      // message; the printer expected below is that case's.
      EXPECT_EQ(c.message, nullptr) << "no error";
      EXPECT_EQ(ValueOf(read, kPrinter), "gdi:kancelar @/etc/lentar/lentar.conf:1");
    } catch (const ConfigurationError& error) {
      // Has to be an ASSERT, which leaves the test: the next line compares with the message, and a
      // null one must not get there.
      ASSERT_NE(c.message, nullptr) << error.what();
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

// A check goes on past every fault, and keeps the values of the lines without one.
TEST(Configuration, ACheckFindsEveryFaultOfEveryFile) {
  MemoryFileIo io;
  io.files[kMachine] = "paper = a11\nprinter = cups:office\npapr = a4\n";
  Configuration::Findings findings;
  const Configuration configuration = Configuration::Check(io, {kMachine, kUser}, findings);
  EXPECT_EQ(findings.read, std::vector<std::string>{kMachine});
  EXPECT_EQ(findings.missing, std::vector<std::string>{kUser});
  // Stops the test on a wrong count, before the faults are indexed.
  ASSERT_EQ(findings.faults.size(), 2u);
  EXPECT_TRUE(findings.faults[0].starts_with("/etc/lentar/lentar.conf:1: unknown paper \"a11\""));
  EXPECT_EQ(findings.faults[1], "/etc/lentar/lentar.conf:3: unknown key \"papr\"");
  EXPECT_EQ(ValueOf(configuration, kPrinter), "cups:office @/etc/lentar/lentar.conf:2");
  EXPECT_EQ(ValueOf(configuration, kPaper), "-");
}

TEST(Configuration, AFileThatCannotBeReadIsAFault) {
  struct Case {
    int open_error;
    // Which read is to fail, 0 for none. With 2 the first read succeeds, so a failure after some
    // text has arrived must still be reported and the text not taken for the whole file.
    int fail_read_number;
    const char* message;
  };
  const Case cases[] = {
      {EACCES, 0, "/etc/lentar/lentar.conf: cannot be read: Permission denied"},
      {EISDIR, 0, "/etc/lentar/lentar.conf: cannot be read: Is a directory"},
      {0, 2, "/etc/lentar/lentar.conf: cannot be read: Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    MemoryFileIo io;
    io.files[kMachine] = "paper = a4\n";
    io.open_error = c.open_error;
    io.fail_read_number = c.fail_read_number;
    // The inner catch compares the message and throws on, so that EXPECT_THROW also notices when
    // no error came at all.
    EXPECT_THROW(
        {
          try {
            ReadBoth(io);
          } catch (const ConfigurationError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
            throw;
          }
        },
        ConfigurationError);
  }
  MemoryFileIo io;
  // One comment line of 65537 bytes: its content has no fault, so it is the length that is
  // refused.
  io.files[kMachine] = std::string(64 * 1024 + 1, '#');
  EXPECT_THROW(ReadBoth(io), ConfigurationError);
}

TEST(ParseMargins, TakesOneValueForEverySideOrFourFromTheTopClockwise) {
  struct Case {
    const char* text;
    bool valid;
    Margins margins;
  };
  // Both ends of the range are valid, and blanks or tabs in any number separate the values. A nan
  // compares false with either bound, so a test for "below 0 or above 100" alone would let it
  // through.
  const Case cases[] = {
      {"0", true, {0, 0, 0, 0}},
      {"6.35", true, {6.35, 6.35, 6.35, 6.35}},
      {"1 2\t3  4", true, {1, 2, 3, 4}},
      {"100", true, {100, 100, 100, 100}},
      {"", false, {}},
      {"1 2", false, {}},
      {"1 2 3 4 5", false, {}},
      {"-1", false, {}},
      {"100.5", false, {}},
      {"5mm", false, {}},
      {"1,5", false, {}},
      {"nan", false, {}},
      {"inf", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto margins = ParseMargins(c.text);
    ASSERT_EQ(margins.has_value(), c.valid);
    if (!margins)
      continue;
    // Exact comparison of doubles holds here, as the text and the literal are the same decimal
    // number, such as 6.35, and round to the same double.
    EXPECT_EQ(margins->top, c.margins.top);
    EXPECT_EQ(margins->right, c.margins.right);
    EXPECT_EQ(margins->bottom, c.margins.bottom);
    EXPECT_EQ(margins->left, c.margins.left);
  }
}

}  // namespace
}  // namespace lentar::config
