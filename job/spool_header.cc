/*
 * Picks numbers out of the dotted lines that open a spool file. ReadHeaderCopies opens the file
 * for itself, primes a reader and has each header line passed to TakeCopies, which gets the number
 * from HeaderValue. ReadHeaderLines and its reader must share one LineState, since the loop tests
 * what the reader has just stored.
 */
#include "job/spool_header.h"

#include "numbers/parse_integer.h"
#include "spool/spool_file.h"

namespace lentar::job {
namespace {

// The bytes of `line` from `from` on.
std::string_view Text(const spool::ShortString& line, std::size_t from) {
  const auto bytes = line.bytes();
  if (from >= bytes.size())
    return {};
  return {reinterpret_cast<const char*>(bytes.data()) + from, bytes.size() - from};
}

// A read failure of the header read without a word.
struct Unreadable {};

}  // namespace

void ReadHeaderLines(spool::LineReader& reader, const spool::LineState& line,
                     const std::function<void(const spool::ShortString& header)>& take) {
  reader.ReadSpoolLine();
  // An empty line ends the header too, and is ruled out before the first byte is looked at.
  while (!line.EndOfSpool && !line.LineBuffer.empty() && line.LineBuffer[0] == '.') {
    take(line.LineBuffer);
    reader.ReadSpoolLine();
  }
}

std::optional<std::int32_t> HeaderValue(const spool::ShortString& header, std::string_view key) {
  // substr stops at the end of the line, so ".t" simply fails to match ".ti", while ".ti5" matches
  // and leaves "5" to convert.
  if (Text(header, 0).substr(0, key.size()) != key)
    return std::nullopt;
  return numbers::ParseInteger(Text(header, key.size()));
}

void TakeCopies(const spool::ShortString& header, std::int32_t& count) {
  // Only until a count other than 0 was given.
  if (count != 0)
    return;
  if (const auto copies = HeaderValue(header, ".ti"))
    count = *copies;
}

std::optional<std::int32_t> ReadHeaderCopies(platform::FileIo& io, const std::string& path) {
  spool::SpoolFile file(io);
  if (file.Open(path) != 0)
    return std::nullopt;
  spool::LineState line;
  spool::LineReader reader(file, line, [] { throw Unreadable(); });
  std::int32_t copies = 0;
  try {
    reader.Prime();
    if (file.FetchError() != 0)
      return std::nullopt;
    ReadHeaderLines(reader, line,
                    [&](const spool::ShortString& header) { TakeCopies(header, copies); });
  } catch (const Unreadable&) {
    // A count already taken is dropped: a failure after ".ti3" gives nullopt, not 3.
    return std::nullopt;
  } catch (const spool::IoError&) {
    return std::nullopt;
  }
  return copies;
}

}  // namespace lentar::job
