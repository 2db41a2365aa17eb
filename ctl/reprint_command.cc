/*
 * Prints a journal line's archived files again and records that in the same journal. Reprint finds
 * the entry, checks the hash of every file, and only then makes the destination, into whose sink
 * SendFile copies each file as a document of its own. The sink's outcome goes into a new line
 * whether the printing worked or failed. The order matters: the outcome is read after the job has
 * ended or failed, and success is reported only once the line is in the journal.
 */
#include "ctl/reprint_command.h"

#include <charconv>
#include <ctime>
#include <fstream>
#include <stdexcept>

#include "archive/archive_names.h"
#include "archive/job_origin.h"
#include "archive/journal.h"
#include "archive/journal_entry.h"
#include "archive/journal_verification.h"
#include "ctl/archive_commands.h"
#include "ctl/usage_error.h"
#include "printers/document_destination.h"

namespace lentar::ctl {
namespace {

std::size_t LineNumber(const std::string& text) {
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be the number: "12x" stops before its end, "-1" and "" hold no digits
  // where they are looked for, and a number too large for size_t sets the error. Zero is refused
  // because Reprint subtracts one to get the index.
  if (error != std::errc() || end != text.data() + text.size() || number == 0)
    throw UsageError("not a line of the journal (a number from 1): " + text);
  return number;
}

// Sends the file at `path` as one document into `sink`.
void SendFile(platform::DocumentSink& sink, const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file)
    throw std::runtime_error("cannot read " + path);
  sink.BeginDocument();
  char buffer[1 << 16];
  // The last block is usually short: read() then fails, but gcount() still tells the bytes it got.
  // A file of 100000 bytes goes out as 65536 and 34464; an empty one is a document with no writes.
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    sink.Write(reinterpret_cast<const unsigned char*>(buffer),
               static_cast<std::size_t>(file.gcount()));
  }
  platform::DeliverDocument(sink);
}

}  // namespace

int Reprint(const CtlEnvironment& environment, const std::string& entry_text,
            const std::optional<std::string>& printer) {
  const std::size_t number = LineNumber(entry_text);
  const printers::PrinterSettings settings = printers::LoadPrinterSettings(environment.lookup);
  const std::string directory = ArchiveDirectory(settings);
  const auto entries = archive::ReadEntries(directory);
  if (number > entries.size() || !entries[number - 1]) {
    environment.err << "lentarctl: the journal of " << directory << " has no job on line " << number
                    << "\n";
    return kFailed;
  }
  const archive::JournalEntry& original = *entries[number - 1];
  if (original.files.empty()) {
    environment.err << "lentarctl: line " << number << " has no copy in the archive (the job "
                    << archive::OutcomeName(original.outcome) << ")\n";
    return kFailed;
  }
  // All files are checked before the first is sent, so one that differs stops the job with nothing
  // printed.
  for (const archive::ArchivedFile& file : original.files) {
    if (archive::FileSha256(directory + "/" + file.path) != file.sha256) {
      environment.err << "lentarctl: " << file.path << " is not the copy that line " << number
                      << " names (lentarctl archive verify)\n";
      return kFailed;
    }
  }
  printers::DocumentDestination destination = printers::PdfDestination(
      settings, config::Setting{printer.value_or(original.destination), ""}, original.report);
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
  // A failure is kept rather than returned at once, so that the failed reprint gets its journal
  // line too.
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
  // A failure caught here outweighs the state that the sink reports.
  line.outcome = failure ? platform::JobOutcome::State::kFailed : outcome.state;
  line.message = failure.value_or("");
  try {
    archive::JournalWriter(directory).Append(line, [](archive::JournalEntry&) {});
  } catch (const std::runtime_error&) {
    // A job the record cannot be kept of fails as a whole, as the agent's do.
    if (!failure)
      destination.sink->WithdrawJob();
    // Passed on to RunCtl, which shows the message and returns kFailed.
    throw;
  }
  if (failure) {
    environment.err << "lentarctl: " << *failure << "\n";
    return kFailed;
  }
  environment.out << "Line " << number << " (" << original.report << ") printed again on "
                  << destination.name;
  if (outcome.job_id != 0)
    environment.out << ", CUPS job " << outcome.job_id;
  if (outcome.state == platform::JobOutcome::State::kWaitingInStoppedQueue)
    environment.out << ", " << archive::OutcomeName(outcome.state);
  environment.out << "\n";
  return kDone;
}

}  // namespace lentar::ctl
