// Delivers every print document to its destination and keeps a copy of the report, as files
// in an archive directory: the documents of the job's first copy, of a job that was
// delivered.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backends/files/file_sink.h"
#include "platform/document_sink.h"

namespace lentar::printers {

// A failure of either is a PrinterError; one of the archive says that it is the archive's.
// Without a destination (null) only the copy is kept, of a document that another printer
// prints.
//
// A job of more than one copy leaves a record of how many were printed beside the first
// document of its copy, in a file named after it with the extension ".copies" instead of
// ".pdf" (job-3.copies beside job-3.pdf), which holds the number and a line end.
class ArchivedSink final : public platform::DocumentSink {
 public:
  ArchivedSink(std::unique_ptr<platform::DocumentSink> destination,
               std::unique_ptr<backends::files::FileSink> archive);
  ~ArchivedSink() override;
  ArchivedSink(const ArchivedSink&) = delete;
  ArchivedSink& operator=(const ArchivedSink&) = delete;

  // A document of the first copy begins in the archive first: an archive that cannot take
  // it stops the document before anything is sent.
  void BeginDocument() override;
  void Write(const unsigned char* data, std::size_t size) override;
  // The copy is completed, then the document delivered; a document that cannot be delivered
  // leaves no copy, so that the archive holds only what was printed.
  void EndDocument() override;
  void AbortDocument() noexcept override;
  // After the first copy the documents go to the destination only.
  void EndCopy() override;
  // The record of the copies is written, then the destination's job ended, whose outcome it
  // is. A job that the destination cannot deliver (a CUPS job, which fails whole), or whose
  // record cannot be written, leaves nothing in the archive, and the destination's job is
  // cancelled.
  platform::JobOutcome EndJob() override;

 private:
  template <typename Step>
  void InArchive(Step step);
  // Writes the record of the copies printed, when they are more than one.
  void KeepCopies();
  // Removes the job's files from the archive.
  void Forget() noexcept;

  std::unique_ptr<platform::DocumentSink> destination_;
  std::unique_ptr<backends::files::FileSink> archive_;
  int copies_ = 0;                 // the copies ended
  bool archiving_ = false;         // the current document goes into the archive
  std::vector<std::string> kept_;  // the job's files in the archive
};

}  // namespace lentar::printers
