// Delivers every print document to its destination and keeps the record of the job in the
// configuration's archive: the documents of its first copy as PDF files under dated names
// (archive/archive_names.h), and a line of the journal (archive/journal.h) with what the
// destination made of the job and the SHA-256 of every file.
#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/job_line.h"
#include "archive/journal.h"
#include "platform/document_sink.h"
#include "platform/printer.h"
#include "system/sha256.h"

namespace lentar::archive {

// A failure of either is a PrinterError; one of the archive says that it is the archive's.
// Without a destination (null) only the copy is kept, of a document that another printer
// prints.
//
// The documents of the first copy are written into the month's directory of the archive
// under temporary names as they are sent, and get their names only once the destination
// has delivered the whole job (EndJob), under the journal's lock and just before the job's
// line: a job that is stopped or killed before leaves no copy under a name of the archive,
// and a job the archive has a copy of is one that was delivered. A job that was not
// delivered leaves a line of its failure, and no copy.
class ArchivedSink final : public platform::DocumentSink {
 public:
  // `archive` is the archive's directory, which must exist; the directories of the years
  // and months are made in it as they are needed.
  ArchivedSink(std::unique_ptr<platform::DocumentSink> destination, std::string archive,
               ArchivedJob job);
  ~ArchivedSink() override;
  ArchivedSink(const ArchivedSink&) = delete;
  ArchivedSink& operator=(const ArchivedSink&) = delete;

  // A document of the first copy begins in the archive first: an archive that cannot take
  // it (nor its journal be opened) stops the document before anything is sent.
  void BeginDocument() override;
  void Write(const unsigned char* data, std::size_t size) override;
  void EndPage() override;
  // The copy is completed, without a name yet, then the document delivered.
  void EndDocument() override;
  void AbortDocument() noexcept override;
  // After the first copy the documents go to the destination only.
  void BeginCopy(int number, int copies) override {
    if (destination_)
      destination_->BeginCopy(number, copies);
  }
  void EndCopy() override;
  // The destination's job is ended; then, when it was delivered, the copy is named and the
  // job's line written, and when it was not, the line of its failure, and the failure
  // passes on. A job whose line cannot be written fails: its copy is removed and the
  // destination's job withdrawn (WithdrawJob).
  void EndJob() override;
  // The destination's; nothing without one.
  platform::JobOutcome Outcome() const override;

 private:
  template <typename Step>
  void InArchive(Step step);
  template <typename Step>
  void AtDestination(Step step);
  // Makes the month's directory and opens the journal, for the job's first document.
  void Prepare();
  // The failure of the archive that `error` is.
  platform::PrinterFailure ArchiveFailure(const std::runtime_error& error) const;
  // The job's line, but for the files.
  archive::JournalEntry Entry(const platform::JobOutcome& outcome) const;
  // Names the copy's documents in the month's directory, all under the first number of the
  // job's stem that none of them has, and adds them to `entry`.
  void NameFiles(archive::JournalEntry& entry);

  std::unique_ptr<platform::DocumentSink> destination_;
  std::string archive_;
  ArchivedJob job_;
  std::string month_;       // the month's directory, from the archive's
  unsigned copy_mode_ = 0;  // the permissions of a copy
  struct Files;             // the copy being written, a files::FileSink in the month's directory
  std::unique_ptr<Files> files_;
  std::unique_ptr<archive::JournalWriter> journal_;
  std::unique_ptr<system::Sha256> hash_;  // of the document being archived
  std::vector<std::string> hashes_;       // of the documents kept
  // What kept the job from being delivered: the first failure, of the archive or of the
  // destination, which the job's error is.
  std::optional<platform::PrinterFailure> failure_;
  std::vector<std::string> output_;    // the destination's files of the first copy
  int copies_ = 0;                     // the copies ended
  std::vector<int> document_pages_;    // the pages of each document of the first copy
  bool begun_ = false;                 // a document of the job has begun
  bool open_ = false;                  // a document is open
  bool archiving_ = false;             // the current document goes into the archive
  bool delivered_since_copy_ = false;  // a document was delivered since the last EndCopy
};

}  // namespace lentar::archive
