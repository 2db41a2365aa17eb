// Delivers every print document to its destination and keeps a copy of it, as a file in an
// archive directory, of every one that was delivered.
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
class ArchivedSink final : public platform::DocumentSink {
 public:
  ArchivedSink(std::unique_ptr<platform::DocumentSink> destination,
               std::unique_ptr<backends::files::FileSink> archive);
  ~ArchivedSink() override;
  ArchivedSink(const ArchivedSink&) = delete;
  ArchivedSink& operator=(const ArchivedSink&) = delete;

  // The copy begins first: an archive that cannot take it stops the document before
  // anything is sent.
  void BeginDocument() override;
  void Write(const unsigned char* data, std::size_t size) override;
  // The copy is completed, then the document delivered; a document that cannot be delivered
  // leaves no copy, so that the archive holds only what was printed.
  void EndDocument() override;
  // The destination's job ends; one that it cannot deliver (a CUPS job, which fails whole)
  // leaves no copy of any of its documents.
  void EndJob() override;
  void AbortDocument() noexcept override;
  void EndCopy() override;

 private:
  template <typename Step>
  void InArchive(Step step);

  std::unique_ptr<platform::DocumentSink> destination_;
  std::unique_ptr<backends::files::FileSink> archive_;
  std::vector<std::string> kept_;  // the copies of the documents delivered to the destination
};

}  // namespace lentar::printers
