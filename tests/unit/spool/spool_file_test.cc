/*
 * Reads, skips, reopens and closes a SpoolFile over files held in memory, and checks the bytes and
 * errors that come back. ReadChar gives 26 for the end of the data, for a byte 26 in it and for a
 * failed read alike, so the tests ask FetchError, AtEnd and Changed to tell these apart. Small
 * chunks spread a reading over several refills, and a numbered failing read puts an error at a
 * known place.
 */
#include "spool/spool_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "tests/support/memory_file_io.h"

namespace lentar::spool {
namespace {

using testing::MemoryFileIo;

TEST(SpoolFile, NeverReadsPastTheEnd) {
  struct Case {
    std::string bytes;
    std::string reads;  // what eight reads return, 26 shown as "^"
  };
  // The first byte 26 ends the data, so the CD after it is not returned. That literal is split
  // because C and D are hex digits and would be taken into the \x1a escape.
  const Case cases[] = {
      {"", "^^^^^^^^"},
      {"AB", "AB^^^^^^"},
      {"AB\x1a"
       "CD",
       "AB^^^^^^"},
      {"\x1a", "^^^^^^^^"},
      {"ABCDEFGHIJ", "ABCDEFGH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("bytes \"" + c.bytes + "\"");
    MemoryFileIo io;
    io.files["f"] = c.bytes;
    io.chunk_size = 3;
    SpoolFile file(io);
    ASSERT_EQ(file.Open("f"), 0);
    std::string reads;
    for (int i = 0; i < 8; ++i) {
      const std::uint8_t byte = file.ReadChar();
      reads += byte == kCtrlZ ? '^' : static_cast<char>(byte);
    }
    EXPECT_EQ(reads, c.reads);
    EXPECT_EQ(file.FetchError(), 0);
  }
}

TEST(SpoolFile, KeepsAReadErrorUntilItIsFetched) {
  MemoryFileIo io;
  io.files["f"] = "ABCD";
  // With one byte to a chunk, the second ReadChar meets the failing read: it returns 26 without
  // using up B, which the third call then delivers.
  io.chunk_size = 1;
  io.fail_read_number = 2;
  SpoolFile file(io);
  ASSERT_EQ(file.Open("f"), 0);
  EXPECT_EQ(file.ReadChar(), 'A');
  EXPECT_EQ(file.ReadChar(), kCtrlZ);
  EXPECT_EQ(file.ReadChar(), 'B') << "a later read succeeds again";
  EXPECT_EQ(file.FetchError(), EIO) << "and the error stays recorded";
  EXPECT_EQ(file.FetchError(), 0) << "fetching clears it";
}

TEST(SpoolFile, ReportsTheErrorsOfOpenAndClose) {
  MemoryFileIo io;
  SpoolFile file(io);
  EXPECT_EQ(file.Open("missing"), ENOENT);
  io.files.emplace("f", "A");
  ASSERT_EQ(file.Open("f"), 0);
  io.close_error = EIO;
  EXPECT_EQ(file.Close(), EIO);
  EXPECT_EQ(file.Close(), 0) << "a closed file has nothing to close";
}

TEST(SpoolFile, ReadsAgainFromTheStartWhenReopened) {
  MemoryFileIo io;
  io.files["f"] = "AB\x1a";
  SpoolFile file(io);
  ASSERT_EQ(file.Open("f"), 0);
  file.ReadChar();
  file.ReadChar();
  // Two bytes are taken and the next is 26, which counts as the end before it is read.
  EXPECT_TRUE(file.AtEnd());
  ASSERT_EQ(file.Close(), 0);
  ASSERT_EQ(file.Open("f"), 0);
  EXPECT_FALSE(file.AtEnd());
  EXPECT_EQ(file.ReadChar(), 'A');
}

// A reading that goes on from a place that an earlier one reached reads on as that one did,
// whatever the buffer's refills; a file cut short since reads as cut short.
TEST(SpoolFile, SkipsToThePlaceOfAnEarlierReading) {
  struct Case {
    std::string bytes;
    int reads;          // by the first reading, which gives the place
    std::string after;  // what eight reads return after skipping to it, 26 shown as "^"
  };
  const Case cases[] = {
      {"ABCDEFGHIJ", 0, "ABCDEFGH"},
      {"ABCDEFGHIJ", 4, "EFGHIJ^^"},
      {"ABCDEFGHIJ", 10, "^^^^^^^^"},
      {"AB\x1a"
       "CD",
       5, "^^^^^^^^"},  // the place stays before the byte 26
      {"", 3, "^^^^^^^^"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("bytes \"" + c.bytes + "\", " + std::to_string(c.reads) + " reads");
    MemoryFileIo io;
    io.files["f"] = c.bytes;
    io.chunk_size = 3;
    SpoolFile file(io);
    ASSERT_EQ(file.Open("f"), 0);
    for (int i = 0; i < c.reads; ++i)
      file.ReadChar();
    const std::uint64_t place = file.Position();
    // A place counts from the first byte, so the file is opened afresh before the skip. Four reads
    // give place 4, inside the second chunk of 3, and reading goes on at E.
    ASSERT_EQ(file.Open("f"), 0);
    ASSERT_EQ(file.Skip(place), 0);
    EXPECT_EQ(file.Position(), place);
    std::string reads;
    for (int i = 0; i < 8; ++i) {
      const std::uint8_t byte = file.ReadChar();
      reads += byte == kCtrlZ ? '^' : static_cast<char>(byte);
    }
    EXPECT_EQ(reads, c.after);
    EXPECT_FALSE(file.Changed());
  }
}

TEST(SpoolFile, ASkipPastTheEndOfAFileCutShortEndsShort) {
  MemoryFileIo io;
  io.files["f"] = "ABCDEFGHIJ";
  io.chunk_size = 4;
  SpoolFile file(io);
  ASSERT_EQ(file.Open("f"), 0);
  io.files["f"] = "ABC";
  // Only three of the eight bytes are left to skip. Skip still returns 0, so a caller learns of
  // the cut from Changed.
  ASSERT_EQ(file.Skip(8), 0);
  EXPECT_TRUE(file.Changed());
  EXPECT_EQ(file.ReadChar(), kCtrlZ);
}

TEST(SpoolFile, ASkipReportsAReadThatFails) {
  MemoryFileIo io;
  io.files["f"] = "ABCDEFGHIJ";
  io.chunk_size = 2;
  // Eight bytes in chunks of 2 take four reads, so the third fails midway through the skip.
  io.fail_read_number = 3;
  SpoolFile file(io);
  ASSERT_EQ(file.Open("f"), 0);
  EXPECT_EQ(file.Skip(8), EIO);
}

}  // namespace
}  // namespace lentar::spool
