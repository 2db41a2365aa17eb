#include "archive/reprint.h"

#include <ctime>
#include <fstream>
#include <stdexcept>

#include "archive/archive_names.h"
#include "archive/job_origin.h"
#include "archive/journal.h"
#include "archive/journal_entry.h"
#include "archive/journal_verification.h"

namespace lentar::archive {
namespace {

// Sends the file at `path` as one document into `sink`.
void SendFile(platform::DocumentSink& sink, const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file)
    throw std::runtime_error("cannot read " + path);
  sink.BeginDocument();
  char buffer[1 << 16];
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    sink.Write(reinterpret_cast<const unsigned char*>(buffer),
               static_cast<std::size_t>(file.gcount()));
  }
  platform::DeliverDocument(sink);
}

}  // namespace

bool Reprint(std::ostream& out, std::ostream& err, const std::string& directory, std::size_t number,
             const ReprintDestinationMaker& make_destination) {
  const auto entries = archive::ReadEntries(directory);
  if (number > entries.size() || !entries[number - 1]) {
    err << "lentarctl: the journal of " << directory << " has no job on line " << number << "\n";
    return false;
  }
  const archive::JournalEntry& original = *entries[number - 1];
  if (original.files.empty()) {
    err << "lentarctl: line " << number << " has no copy in the archive (the job "
        << archive::OutcomeName(original.outcome) << ")\n";
    return false;
  }
  for (const archive::ArchivedFile& file : original.files) {
    if (archive::FileSha256(directory + "/" + file.path) != file.sha256) {
      err << "lentarctl: " << file.path << " is not the copy that line " << number
          << " names (lentarctl archive verify)\n";
      return false;
    }
  }
  ReprintDestination destination = make_destination(original);
  archive::JournalEntry line;
  line.time = archive::JournalTime(std::time(nullptr));
  line.user = archive::UserName();
  line.workstation = archive::WorkstationName();
  line.report = original.report;
  line.destination = destination.name;
  line.pages = original.pages;
  line.documents = original.documents;
  line.copies = 1;
  line.reprint_of = static_cast<int>(number);
  line.files = original.files;
  std::optional<std::string> failure;
  try {
    for (const archive::ArchivedFile& file : original.files)
      SendFile(*destination.sink, directory + "/" + file.path);
    destination.sink->EndCopy();
    destination.sink->EndJob();
  } catch (const std::runtime_error& error) {
    failure = error.what();
  }
  const platform::JobOutcome outcome = destination.sink->Outcome();
  line.output = outcome.files;
  line.cups_job = outcome.job_id;
  line.cups_state = outcome.job_state;
  line.outcome = failure ? platform::JobOutcome::State::kFailed : outcome.state;
  line.message = failure.value_or("");
  try {
    archive::JournalWriter(directory).Append(line, [](archive::JournalEntry&) {});
  } catch (const std::runtime_error&) {
    // A job the record cannot be kept of fails as a whole, as the agent's do.
    if (!failure)
      destination.sink->WithdrawJob();
    throw;
  }
  if (failure) {
    err << "lentarctl: " << *failure << "\n";
    return false;
  }
  out << "Line " << number << " (" << original.report << ") printed again on " << destination.name;
  if (outcome.job_id != 0)
    out << ", CUPS job " << outcome.job_id;
  // A report waiting in a stopped queue, or whose end the server did not tell, says so.
  if (outcome.state != platform::JobOutcome::State::kPrinted)
    out << ", " << archive::OutcomeName(outcome.state);
  out << "\n";
  return true;
}

}  // namespace lentar::archive
