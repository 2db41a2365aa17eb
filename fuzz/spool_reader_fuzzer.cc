// The spool line reader over any bytes, read in chunks of varying size: the lines it gives
// must be the file's lines, worked out here straight from the bytes.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "spool/line_reader.h"
#include "spool/spool_file.h"
#include "tests/support/memory_file_io.h"

namespace {

using lentar::fuzz::Require;

constexpr char kLf = 10;
constexpr char kCr = 13;
constexpr char kCtrlZ = 26;
constexpr std::size_t kMaxLine = 255;

// The lines of a spool file: its bytes up to the first 26 split at every CR, where one LF
// after a CR belongs to the terminator and every other LF is dropped. Text after the last
// terminator is a line of its own, even one of LFs only; nothing after it is none.
std::vector<std::string> ExpectedLines(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find(kCtrlZ));
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t cr = std::min(bytes.find(kCr), bytes.size());
    std::string line;
    for (const char c : bytes.substr(0, cr)) {
      if (c != kLf && line.size() < kMaxLine)
        line += c;
    }
    lines.push_back(line);
    const bool terminated = cr < bytes.size();
    bytes.remove_prefix(terminated ? cr + 1 : cr);
    if (terminated && !bytes.empty() && bytes.front() == kLf)
      bytes.remove_prefix(1);
  }
  return lines;
}

struct ReadError {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  lentar::testing::MemoryFileIo io;
  io.chunk_size = 1 + size % 11;
  io.files["/job.spl"] = bytes;

  lentar::spool::SpoolFile file(io);
  lentar::spool::LineState line;
  lentar::spool::LineReader reader(file, line, [] { throw ReadError{}; });
  Require(file.Open("/job.spl") == 0, "open");
  reader.Prime();
  std::vector<std::string> lines;
  for (;;) {
    reader.ReadSpoolLine();
    if (line.EndOfSpool)
      break;
    const auto bytes_read = line.LineBuffer.bytes();
    lines.emplace_back(bytes_read.begin(), bytes_read.end());
  }
  Require(line.LineBuffer.empty(), "the end comes with an empty line");
  Require(lines == ExpectedLines(bytes), "the file's lines");
  Require(file.AtEnd(), "the end-of-file test agrees at the end");
  reader.ReadSpoolLine();
  Require(line.EndOfSpool && line.LineBuffer.empty(), "the end is reported again");
  Require(file.Close() == 0, "close");
  return 0;
}
