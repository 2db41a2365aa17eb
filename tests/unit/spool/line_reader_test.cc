#include "spool/line_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "tests/support/memory_file_io.h"

namespace lentar::spool {
namespace {

using testing::MemoryFileIo;

struct ReadFailed {};

// One line of a dump, "[TEXT]".
std::string Line(const std::string& text) {
  return '[' + text + ']';
}

// Lines as "[AB]", bytes outside 33..126 as "<n>", the end as "$". Reading stops at the end
// (after checking that one more call reports it again), at a reported read failure ("!read")
// or at an unchecked input/output error ("!io").
std::string Dump(LineReader& reader, const LineState& line) {
  std::string dump;
  for (int calls = 0; calls < 400; ++calls) {
    try {
      reader.ReadSpoolLine();
    } catch (const ReadFailed&) {
      return dump + "!read";
    } catch (const IoError&) {
      return dump + "!io";
    }
    if (line.EndOfSpool) {
      EXPECT_TRUE(line.LineBuffer.empty());
      reader.ReadSpoolLine();
      EXPECT_TRUE(line.EndOfSpool && line.LineBuffer.empty()) << "a second call after the end";
      return dump + "$";
    }
    dump += '[';
    for (const std::uint8_t byte : line.LineBuffer.bytes()) {
      if (byte > 32 && byte < 127)
        dump += static_cast<char>(byte);
      else
        dump.append("<").append(std::to_string(byte)).append(">");
    }
    dump += ']';
  }
  return dump + "...";
}

class Reading {
 public:
  Reading(const std::string& bytes, std::size_t chunk_size, int fail_read_number = 0) {
    io_.files["job.spl"] = bytes;
    io_.chunk_size = chunk_size;
    io_.fail_read_number = fail_read_number;
    EXPECT_EQ(file_.Open("job.spl"), 0);
    reader_.Prime();
  }
  LineReader& reader() { return reader_; }
  const LineState& line() const { return line_; }
  SpoolFile& file() { return file_; }

 private:
  MemoryFileIo io_;
  SpoolFile file_{io_};
  LineState line_;
  LineReader reader_{file_, line_, [] { throw ReadFailed{}; }};
};

const std::string kLong = "A" + std::string(299, 'x');

TEST(LineReader, SplitsTheFileIntoLines) {
  struct Case {
    std::string bytes;
    std::string lines;
  };
  const Case cases[] = {
      {"AB\r\nCD\r\n", "[AB][CD]$"},
      {"AB\rCD\r", "[AB][CD]$"},
      {"A\nB\r", "[AB]$"},
      {"A\n\rB\r", "[A][B]$"},
      {"A\r\n\nB\r", "[A][B]$"},
      {"A\r\rB\r", "[A][][B]$"},
      {"A\r\n\r\n", "[A][]$"},
      {"", "$"},
      {"ABC", "[ABC]$"},
      {"AB\x1a"
       "CD\r",
       "[AB]$"},
      {"AB\r\n\x1a", "[AB]$"},
      {"\x1a"
       "AB\r",
       "$"},
      {"\nA\n\nB\n", "[AB]$"},
      {kLong + "\rB\r", Line(kLong.substr(0, 255)) + "[B]$"},
      {std::string(255, 'y') + "\r", Line(std::string(255, 'y')) + "$"},
      {std::string(256, 'y') + "\r\nB", Line(std::string(255, 'y')) + "[B]$"},
      {std::string("A\0B\x0c"
                   "C\x18\r",
                   7),
       "[A<0>B<12>C<24>]$"},
      {"A \xff\r", "[A<32><255>]$"},
  };
  for (const Case& c : cases) {
    for (const std::size_t chunk : {1u, 2u, 3u, 7u, 4096u}) {
      SCOPED_TRACE(::testing::Message() << "bytes \"" << c.bytes << "\" chunk " << chunk);
      Reading reading(c.bytes, chunk);
      EXPECT_EQ(Dump(reading.reader(), reading.line()), c.lines);
    }
  }
}

TEST(LineReader, ReportsReadFailures) {
  // With chunks of one byte, read n fetches byte n of the file; read 1 primes the
  // look-ahead.
  struct Case {
    std::string bytes;
    int fail_read_number;
    std::string lines;
  };
  const Case cases[] = {
      // The look-ahead read of the first line's second byte.
      {"AB\r\nCD\r\n", 2, "!read"},
      // The look-ahead read of the terminator's LF: the line is not returned.
      {"AB\r\nCD\r\n", 4, "!read"},
      // The read after the skipped LF is not the reader's to report.
      {"AB\r\nCD\r\n", 5, "!io"},
      {"AB\r\nCD\r\n", 6, "[AB]!read"},
      {"AB\r\nCD\r\n", 8, "[AB]!read"},
      {"AB\r\nCD\r\n", 9, "[AB]!io"},
      // A lone CR has no LF to skip: the read after it is checked with its line.
      {"AB\rCD\r", 4, "!read"},
      {"AB\rCD\r", 7, "[AB]!read"},
      // The read at the physical end of the file.
      {"AB\r", 4, "!read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "bytes \"" << c.bytes << "\" failing read " << c.fail_read_number);
    Reading reading(c.bytes, 1, c.fail_read_number);
    EXPECT_EQ(Dump(reading.reader(), reading.line()), c.lines);
  }
}

TEST(LineReader, EndOfFileTestLooksPastTheLookAhead) {
  struct Case {
    std::string bytes;
    int lines_read;
    bool at_end;
    std::string rest;
  };
  const Case cases[] = {
      {"A\r\n", 1, true, "$"},
      {"A\r\n\x1a", 1, true, "$"},
      // The look-ahead is the last byte of the file, or the last before a 26.
      {"A\r\nB", 1, true, "[B]$"},
      {"A\r\nB\x1a"
       "CD",
       1, true, "[B]$"},
      {"A\r\n\x0c", 1, true, "[<12>]$"},
      {"A\r\n\r", 1, true, "[]$"},
      {"A\r\nBC", 1, false, "[BC]$"},
      {"A\r\n\nB", 1, false, "[B]$"},
      {"", 0, true, "$"},
      {"A", 0, true, "[A]$"},
      {"AB", 0, false, "[AB]$"},
  };
  for (const Case& c : cases) {
    for (const std::size_t chunk : {1u, 2u, 4096u}) {
      SCOPED_TRACE(::testing::Message() << "bytes \"" << c.bytes << "\" chunk " << chunk);
      Reading reading(c.bytes, chunk);
      for (int i = 0; i < c.lines_read; ++i)
        reading.reader().ReadSpoolLine();
      EXPECT_EQ(reading.file().AtEnd(), c.at_end);
      EXPECT_EQ(reading.file().AtEnd(), c.at_end) << "asked twice";
      EXPECT_EQ(Dump(reading.reader(), reading.line()), c.rest) << "the test consumed nothing";
    }
  }
}

TEST(LineReader, EndOfFileTestThrowsWhenItsReadFails) {
  // Reads of one byte: the look-ahead after the first line is B, and the test needs read 5.
  Reading reading("A\r\nBC\r", 1, 5);
  reading.reader().ReadSpoolLine();
  EXPECT_THROW(reading.file().AtEnd(), IoError);
}

}  // namespace
}  // namespace lentar::spool
