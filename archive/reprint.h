// lentarctl reprint: a report printed again from the archive.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "archive/journal_entry.h"
#include "platform/document_sink.h"

namespace lentar::archive {

// Where a report is printed again: the printer's name as the journal gives it, and its sink.
struct ReprintDestination {
  std::string name;
  std::unique_ptr<platform::DocumentSink> sink;
};

// Makes the destination of the reprint of the journal's line `original`.
using ReprintDestinationMaker = std::function<ReprintDestination(const JournalEntry& original)>;

// Prints the archived files of the journal's line `number` (from 1, as archive list shows
// it) of the archive at `directory` again, `copies` times, as they are, on the destination
// that `make_destination` makes (given the line with its report's name made a file's name,
// as the archive makes it); and journals the reprint, a line that names the files and the
// line printed again. A file whose hash is not the line's is not printed, nor one that is
// no regular file inside the archive. What was done is told on `out`, what failed on `err`:
// false when the line has no copy, or the printer fails.
bool Reprint(std::ostream& out, std::ostream& err, const std::string& directory, std::size_t number,
             int copies, const ReprintDestinationMaker& make_destination);

}  // namespace lentar::archive
