#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <charconv>
#include <string>

#include "tests/support/memory_file_io.h"

namespace lentar::settings {
namespace {

constexpr char kPath[] = "/opt/lentar/LENTAR98.INI";

std::string Number(float value) {
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, result.ptr);
}

// The five values in the order of the file, the numbers as the shortest text that gives
// back the stored float.
std::string Printable(const JobSettings& s) {
  return Number(s.ScalePercent) + ", " + Number(s.TopMargin) + ", " + Number(s.LeftMargin) + ", " +
         (s.HeavyPrint ? "true" : "false") + ", " + (s.AskPrinter ? "true" : "false");
}

std::string LoadFrom(const std::string& content) {
  testing::MemoryFileIo io;
  io.files[kPath] = content;
  return Printable(LoadSettings(kPath, io));
}

constexpr char kDefaults[] = "97, 0, 0, false, false";

TEST(LoadSettings, TakesTheFieldsOfTheFirstLineApart) {
  struct Case {
    std::string line;
    std::string expected;
  };
  const Case cases[] = {
      {"", kDefaults},
      {"100", "97, 0, 0, false, true"},
      {"0", kDefaults},
      {"100,1", "100, 0, 0, false, true"},
      {"100,1,2", "100, 1, 0, false, true"},
      {"100,1,2,1,1", "100, 1, 2, true, true"},
      {"100,1,2,0,0", "100, 1, 2, false, false"},
      {"100,1,2,1,0,7", "100, 1, 2, true, false"},
      {"100,1,2,1,1,0", "100, 1, 2, true, true"},
      {"49.9,-1,10,0,0", "98, 0.42, 0, false, false"},
      {"150,9.9,9.9,0,0", "150, 9.9, 9.9, false, false"},
      {",,,,", "98, 0, 0, false, false"},
      {"97,0,5,0,3,0,1", "97, 0, 5, false, true"},
      {"100 ,1,2,1,1", "100, 1, 2, true, true"},
      {"100, 0.5 ,1,1,1", "100, 5, 1, true, true"},
      {"100,1,2,-1,-1", "100, 1, 2, false, false"},
      {"100,1,2,2,-1 ", "100, 1, 2, true, true"},
      {"\t100,1,2,1,1", "98, 1, 2, true, true"},
      {"\xEF\xBB\xBF"
       "100,1,2,1,1",
       "98, 1, 2, true, true"},
      {std::string("\0\xFF\x80,1,2,1,1", 11), "98, 1, 2, true, true"},
      // Values at the ends of their ranges, as stored in single precision.
      {"150.000001,0,0,0,0", "150, 0, 0, false, false"},
      {"150.00001,0,0,0,0", "98, 0, 0, false, false"},
      {"50,0,0,0,0", "50, 0, 0, false, false"},
      {"49.999999,0,0,0,0", "50, 0, 0, false, false"},
      {"1e400,1e400,1e400,0,0", "98, 0.42, 0, false, false"},
      {"1e-400,1e-400,1e-400,0,0", "98, 0, 0, false, false"},
      {"100,9.90001,9.90001,0,0", "100, 0.42, 0, false, false"},
      {"100,0.42,0.42,0,0", "100, 0.42, 0.42, false, false"},
      {"100,1,2,$A,0x1", "100, 1, 2, true, true"},
      // The line ends at LF, CR LF, a byte 26 or the end of the file; later lines count for
      // nothing, and a CR on its own is dropped.
      {"100,1\n,2,1,1", "100, 0, 0, false, true"},
      {"100,1\r\n,2,1,1", "100, 0, 0, false, true"},
      {"100,1\x1A,2,1,1", "100, 0, 0, false, true"},
      {"100,1\r,2,1,1", "100, 1, 2, true, true"},
      {"100,1\r\r\n,2,1,1", "100, 0, 0, false, true"},
      {"100,1,2,1,1\r\n150,9,9,0,0\r\n", "100, 1, 2, true, true"},
      {"\r\n100,1,2,1,1", kDefaults},
      {"\x1A"
       "100,1,2,1,1",
       kDefaults},
      // Only the first 255 bytes of the line are taken apart: the comma after them does not
      // count, so field 5 is what follows the third comma.
      {"100,1,2,1" + std::string(246, ' ') + ",1", "100, 1, 2, false, true"},
      {"100,1,2,1" + std::string(245, ' ') + ",1", "100, 1, 2, true, false"},
      {"100,1,2,1,1" + std::string(300, '\r') + "x", "100, 1, 2, true, true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("first line \"" + c.line.substr(0, 40) + "\" of " + std::to_string(c.line.size()) +
                 " bytes");
    EXPECT_EQ(LoadFrom(c.line), c.expected);
  }
}

TEST(LoadSettings, GivesTheDefaultsWhenTheFileCannotBeRead) {
  struct Case {
    const char* name;
    int open_error;
    int fail_read_number;
    int close_error;
    const char* expected;
  };
  const Case cases[] = {
      {"open denied", EACCES, 0, 0, kDefaults},
      {"first read fails", 0, 1, 0, kDefaults},
      {"a later read within the line fails", 0, 2, 0, kDefaults},
      {"the close fails after a good read", 0, 0, EIO, "100, 1, 2, true, true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::MemoryFileIo io;
    io.files[kPath] = "100,1,2,1,1\r\n";
    io.open_error = c.open_error;
    io.fail_read_number = c.fail_read_number;
    io.close_error = c.close_error;
    EXPECT_EQ(Printable(LoadSettings(kPath, io)), c.expected);
  }
}

TEST(LoadSettings, GivesTheDefaultsWithoutAFile) {
  testing::MemoryFileIo io;
  io.files["LENTAR98.INI"] = "100,1,2,1,1";  // in another directory
  EXPECT_EQ(Printable(LoadSettings(kPath, io)), kDefaults);
}

TEST(LoadSettings, ReadsNoMoreThanTheFirstLineNeeds) {
  testing::MemoryFileIo io;
  io.chunk_size = 64;
  io.files[kPath] = "100,1,2,1,1" + std::string(1 << 20, ' ');
  EXPECT_EQ(Printable(LoadSettings(kPath, io)), "100, 1, 2, true, true");
  EXPECT_LE(io.reads, 8);  // 512 bytes
}

}  // namespace
}  // namespace lentar::settings
