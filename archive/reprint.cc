#include "archive/reprint.h"

#include <cstring>
#include <ctime>
#include <stdexcept>
#include <vector>

#include "archive/archive_names.h"
#include "archive/archived_files.h"
#include "archive/job_line.h"
#include "archive/journal.h"
#include "archive/journal_commands.h"
#include "archive/journal_entry.h"
#include "archive/journal_verification.h"

namespace lentar::archive {
namespace {

// Sends the whole of `file` as one document into `sink`.
void SendFile(platform::DocumentSink& sink, system::File& file, const std::string& path) {
  sink.BeginDocument();
  if (const int error = ReadWhole(file,
                                  [&](const char* data, std::size_t size) {
                                    sink.Write(reinterpret_cast<const unsigned char*>(data), size);
                                  });
      error != 0)
    throw std::runtime_error("cannot read " + path + ": " + std::strerror(error));
  platform::DeliverDocument(sink);
}

// The archived files of `entry`, open, each checked against its hash; nullopt, told on
// `err`, when one is not the copy that the line names.
std::optional<std::vector<system::File>> OpenCopies(const system::Directory& archive,
                                                    const JournalEntry& entry, std::size_t number,
                                                    std::ostream& err) {
  std::vector<system::File> files;
  for (const ArchivedFile& copy : entry.files) {
    system::File file;
    int error = OpenArchivedFile(archive, copy.path, file);
    std::string hash;
    if (error == 0)
      error = FileSha256(file, hash);
    if (error != 0 || hash != copy.sha256) {
      err << "lentarctl: " << copy.path
          << (error != 0 ? std::string(" cannot be read: ") + std::strerror(error)
                         : " is not the copy that line " + std::to_string(number) + " names")
          << " (lentarctl archive verify)\n";
      return std::nullopt;
    }
    files.push_back(std::move(file));
  }
  return files;
}

}  // namespace

std::optional<std::string> KeptSpool(const JournalEntry& entry) {
  const auto began = JournalMoment(entry.time);
  system::FileFacts facts;
  if (!entry.files.empty() || entry.outcome != platform::JobOutcome::State::kFailed ||
      entry.spool.empty() || !began ||
      system::PathFacts(entry.spool, system::Links::kRefuse, facts) != 0 ||
      facts.kind != system::FileKind::kRegular || facts.modified_seconds > *began)
    return std::nullopt;
  return entry.spool;
}

bool Reprint(std::ostream& out, std::ostream& err, const std::string& directory, std::size_t number,
             int copies, const ReprintDestinationMaker& make_destination,
             const KeptSpoolPrinter& print_kept_spool) {
  std::optional<JournalEntry> found;
  ForEachEntry(
      directory,
      [&](std::size_t line, const std::optional<JournalEntry>& entry) {
        if (line == number)
          found = entry;
      },
      number);
  if (!found) {
    err << "lentarctl: the journal of " << directory << " has no job on line " << number << "\n";
    return false;
  }
  JournalEntry original = std::move(*found);
  if (const auto spool = KeptSpool(original)) {
    if (!print_kept_spool(*spool, original))
      return false;
    out << "Line " << number << " (" << original.report << ") printed again from its spool file "
        << *spool << "\n";
    return true;
  }
  if (original.files.empty()) {
    err << "lentarctl: line " << number << " has no copy in the archive (the job "
        << archive::OutcomeName(original.outcome) << ")\n";
    return false;
  }
  const system::Directory archive = OpenArchive(directory, "cannot read the archive " + directory);
  auto files = OpenCopies(archive, original, number, err);
  if (!files)
    return false;
  // The line's name is anyone's who can write the journal: the files are named after it
  // only as the archive names its own, inside their destination.
  JournalEntry named = original;
  named.report = ReportFileName(original.report);
  // A journal that cannot be written stops the reprint before anything is sent.
  JournalWriter journal(directory);
  ReprintDestination destination = make_destination(named);
  archive::JournalEntry line =
      JobEntry({original.report, "", destination.name, std::time(nullptr)});
  line.pages = original.pages;
  line.documents = original.documents;
  line.copies = copies;
  line.reprint_of = static_cast<int>(number);
  line.files = original.files;
  std::optional<std::string> failure;
  try {
    for (int copy = 0; copy < copies; ++copy) {
      for (std::size_t i = 0; i < files->size(); ++i)
        SendFile(*destination.sink, (*files)[i], original.files[i].path);
      destination.sink->EndCopy();
    }
    destination.sink->EndJob();
  } catch (const std::runtime_error& error) {
    failure = error.what();
  }
  const platform::JobOutcome outcome = destination.sink->Outcome();
  line.output = outcome.files;
  RecordOutcome(line, outcome, failure);
  try {
    journal.Append(line, [](archive::JournalEntry&) {});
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
