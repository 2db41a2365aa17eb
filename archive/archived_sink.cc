/*
 * Passes a job's documents on to a destination, if there is one, while writing those of the first
 * copy into the archive as well. Documents are begun, written and ended in turn, EndCopy follows
 * each copy, and EndJob closes the job. The first failure is kept in failure_, and EndJob decides
 * by it whether the archived files get their names and a journal line or are discarded.
 */
#include "archive/archived_sink.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "archive/archive_error.h"
#include "archive/archive_names.h"
#include "archive/job_folders.h"
#include "backends/files/file_sink.h"
#include "platform/printer.h"

namespace lentar::archive {
namespace {

constexpr char kArchiveFailure[] = "cannot keep the copy in the archive: ";
// Far more jobs of one name than one second can print.
constexpr int kMaxJobsOfAStem = 10000;

}  // namespace

// Made by Prepare only once the folders are open, so a null files_ means that the archive has
// taken nothing yet. The sink works in the parts directory; documents appear in `month` only
// through NameFiles.
struct ArchivedSink::Files {
  Files(system::Directory directory, const std::string& parts, const std::string& report)
      : month(std::move(directory)), sink(parts, report) {}
  system::Directory month;  // the month's directory, where the copies are named
  backends::files::FileSink sink;
};

ArchivedSink::ArchivedSink(std::unique_ptr<platform::DocumentSink> destination, std::string archive,
                           ArchivedJob job)
    : destination_(std::move(destination)), archive_(std::move(archive)), job_(std::move(job)) {}

ArchivedSink::~ArchivedSink() {
  AbortDocument();
}

// Turns a runtime error of the archive into a PrinterError. Only the first failure is stored, so
// that EndJob reports the cause and not what followed from it.
template <typename Step>
void ArchivedSink::InArchive(Step step) {
  try {
    step();
  } catch (const std::runtime_error& error) {
    const platform::PrinterFailure failure = ArchiveFailure(error);
    if (!failure_)
      failure_ = failure;
    throw platform::PrinterError(failure);
  }
}

// Rethrows the destination's error unchanged after noting it, and does nothing for a job that goes
// to the archive alone.
template <typename Step>
void ArchivedSink::AtDestination(Step step) {
  if (!destination_)
    return;
  try {
    step();
  } catch (const platform::PrinterError& error) {
    if (!failure_)
      failure_ = error.failure();
    throw;
  }
}

// Runs at the first document, so a job that prints nothing opens no folders. files_ is set last:
// if an earlier step throws, it stays null.
void ArchivedSink::Prepare() {
  if (files_)
    return;
  JobFolders folders = OpenJobFolders(archive_, job_.time);
  month_ = folders.month_path;
  copy_mode_ = folders.copy_mode;
  journal_ = std::make_unique<archive::JournalWriter>(archive_);
  files_ = std::make_unique<Files>(std::move(folders.month), folders.parts_path, job_.report);
}

void ArchivedSink::BeginDocument() {
  begun_ = true;
  // copies_ is 0 until the first EndCopy; later copies would only repeat the same documents.
  archiving_ = copies_ == 0;
  if (archiving_) {
    InArchive([this] {
      Prepare();
      document_pages_.push_back(0);
      files_->sink.BeginDocument();
      hash_ = std::make_unique<system::Sha256>();
    });
  }
  // Set between the two steps: if the destination cannot begin, AbortDocument still has the
  // archive's part to drop.
  open_ = true;
  AtDestination([this] { destination_->BeginDocument(); });
}

void ArchivedSink::Write(const unsigned char* data, std::size_t size) {
  // The archive comes first: bytes that it could not take are not sent to the destination. The
  // hash covers just the bytes written to the file.
  if (archiving_) {
    InArchive([&] {
      files_->sink.Write(data, size);
      hash_->Update(data, size);
    });
  }
  AtDestination([&] { destination_->Write(data, size); });
}

void ArchivedSink::EndPage() {
  if (archiving_ && !document_pages_.empty())
    ++document_pages_.back();
  if (destination_)
    destination_->EndPage();
}

void ArchivedSink::EndDocument() {
  if (archiving_) {
    InArchive([this] {
      // The document is complete but has no final name yet. hashes_ grows in step with the kept
      // documents, and NameFiles pairs them by index.
      files_->sink.KeepDocument();
      hashes_.push_back(hash_->HexDigest());
    });
  }
  AtDestination([this] { destination_->EndDocument(); });
  // Reached only when both sides have ended the document; after an exception it still counts as
  // open and can be aborted.
  open_ = false;
  delivered_since_copy_ = true;
}

void ArchivedSink::AbortDocument() noexcept {
  if (!open_)
    return;
  open_ = false;
  if (archiving_)
    files_->sink.AbortDocument();
  if (destination_)
    destination_->AbortDocument();
  // An abort without a known reason also fails the job, so EndJob will not name its files.
  if (!failure_)
    failure_ = platform::PrinterFailure{platform::PrinterFault::kUnexplained, "",
                                        "a document of the job was not completed"};
}

void ArchivedSink::EndCopy() {
  ++copies_;
  delivered_since_copy_ = false;
  if (destination_) {
    // The journal lists the destination's files as they stand after the first copy.
    if (copies_ == 1)
      output_ = destination_->Outcome().files;
    destination_->EndCopy();
  }
}

platform::JobOutcome ArchivedSink::Outcome() const {
  return destination_ ? destination_->Outcome() : platform::JobOutcome();
}

platform::PrinterFailure ArchivedSink::ArchiveFailure(const std::runtime_error& error) const {
  return {platform::PrinterFault::kArchive, archive_, kArchiveFailure + std::string(error.what())};
}

archive::JournalEntry ArchivedSink::Entry(const platform::JobOutcome& outcome) const {
  archive::JournalEntry entry = JobEntry(job_);
  entry.output = copies_ > 0 ? output_ : outcome.files;
  // The pages printed, of the documents of the first copy.
  for (const int pages : document_pages_)
    entry.pages += pages;
  // One hash stands for one completed document of the first copy. For the copies below, two
  // finished ones and a third stopped after its first document give 2 + 1 = 3.
  entry.documents = static_cast<int>(hashes_.size());
  // A copy stopped part of the way delivered what it had printed.
  entry.copies = copies_ + (delivered_since_copy_ ? 1 : 0);
  // The journal is the administrator's record: it keeps the technical reason.
  RecordOutcome(entry, outcome,
                failure_ ? std::optional<std::string>(failure_->reason) : std::nullopt);
  return entry;
}

void ArchivedSink::NameFiles(archive::JournalEntry& entry) {
  const std::string stem = archive::JobStem(job_.time, job_.report);
  const std::string directory = archive_ + "/" + month_;
  for (int job = 1; job <= kMaxJobsOfAStem; ++job) {
    // Every job names its files under the journal's lock, so that the names that none of
    // its files has are free for all of them.
    bool taken = false;
    for (std::size_t document = 1; document <= hashes_.size() && !taken; ++document) {
      system::FileFacts facts;
      taken = files_->month.Facts(archive::ArchiveFileName(stem, job, static_cast<int>(document)),
                                  facts) != ENOENT;
    }
    if (taken)
      continue;
    for (std::size_t document = 1; document <= hashes_.size(); ++document) {
      const std::string name = archive::ArchiveFileName(stem, job, static_cast<int>(document));
      if (const int error =
              files_->sink.NameKeptIn(document - 1, files_->month, name, directory + "/" + name);
          error != 0) {
        // Takes back the names already given, so that a failure leaves no partial set.
        for (const archive::ArchivedFile& named : entry.files)
          std::remove((archive_ + "/" + named.path).c_str());
        entry.files.clear();
        throw archive::ArchiveError("cannot name the copy " + directory + "/" + name + ": " +
                                    std::strerror(error));
      }
      // Readable by whoever may read the archive, whatever the user's default mask.
      static_cast<void>(files_->month.SetMode(name, copy_mode_));
      // The path is relative to the archive, the form that OpenArchivedFile accepts.
      entry.files.push_back({month_ + "/" + name, hashes_[document - 1]});
    }
    return;
  }
  throw archive::ArchiveError("no free name for the copy in " + directory + " after " + stem);
}

void ArchivedSink::EndJob() {
  archiving_ = false;
  if (!begun_) {
    if (destination_)
      destination_->EndJob();
    return;
  }
  // A document still open (a printer of its own failed on it) was not delivered.
  AbortDocument();
  if (destination_) {
    // Noted instead of thrown, so that the journal line below is still written.
    try {
      destination_->EndJob();
    } catch (const platform::PrinterError& error) {
      if (!failure_)
        failure_ = error.failure();
    }
  }
  archive::JournalEntry entry = Entry(Outcome());
  if (failure_) {
    if (files_)
      files_->sink.DiscardKept();
    // The job's own failure is what is reported, also where its line cannot be written.
    try {
      // journal_ is null when Prepare failed before making it; the line is then added without it.
      if (journal_)
        journal_->Append(entry, [](archive::JournalEntry&) {});
      else
        AppendOutcomeLine(archive_, entry);
    } catch (const std::runtime_error&) {
    }
    throw platform::PrinterError(*failure_);
  }
  try {
    // The files are named from within Append, which lets NameFiles fill in entry.files.
    journal_->Append(entry, [this](archive::JournalEntry& line) { NameFiles(line); });
  } catch (const std::runtime_error& error) {
    // Without its names or its journal line the job fails as a whole: the kept files go, and the
    // destination, already ended, is told to withdraw the job.
    files_->sink.DiscardKept();
    if (destination_)
      destination_->WithdrawJob();
    throw platform::PrinterError(ArchiveFailure(error));
  }
}

}  // namespace lentar::archive
