// The lines of the archive's journal, which verify reads from a file anyone may have
// changed: any bytes are either refused as no line, or read as an entry that is written and
// read back the same.
#include <string>
#include <string_view>

#include "archive/journal_entry.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using lentar::fuzz::Require;
  namespace archive = lentar::archive;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto entry = archive::ParseJournalLine(bytes);
  if (!entry)
    return 0;
  const std::string line = archive::JournalLine(*entry);
  Require(line.find('\n') == std::string::npos, "a line is one line");
  const auto again = archive::ParseJournalLine(line);
  Require(again.has_value(), "a written line reads back");
  Require(archive::JournalLine(*again) == line, "a line reads back as it was written");
  return 0;
}
