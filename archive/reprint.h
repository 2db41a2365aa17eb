// lentarctl reprint: a report printed again from the archive.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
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

// Prints the spool file `spool` that the journal's line `original` kept, as a job of its
// own; true when it printed.
using KeptSpoolPrinter =
    std::function<bool(const std::string& spool, const JournalEntry& original)>;

// The spool file that the journal's line `entry` kept, to print its report again from: the
// line's job failed and left no copy in the archive, and its spool file is still there, a
// regular file written no later than the job began (one written after is another report
// of that name). nullopt otherwise.
std::optional<std::string> KeptSpool(const JournalEntry& entry);

// Prints the archived files of the journal's line `number` (from 1, as archive list shows
// it) of the archive at `directory` again, `copies` times, as they are, on the destination
// that `make_destination` makes (given the line with its report's name made a file's name,
// as the archive makes it); and journals the reprint, a line that names the files and the
// line printed again. A file whose hash is not the line's is not printed, nor one that is
// no regular file inside the archive. A line of a failed job, which has no copy, is printed
// from its kept spool file (KeptSpool) by `print_kept_spool` where there is one. What was
// done is told on `out`, what failed on `err`: false when the line has no copy, or the
// printer fails.
bool Reprint(std::ostream& out, std::ostream& err, const std::string& directory, std::size_t number,
             int copies, const ReprintDestinationMaker& make_destination,
             const KeptSpoolPrinter& print_kept_spool);

}  // namespace lentar::archive
