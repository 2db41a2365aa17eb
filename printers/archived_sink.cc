/*
 * Passes each document first to the archive and then to the destination, so that a failing archive
 * stops a step before the destination sees it. `BeginDocument` decides from the copies ended
 * whether a document is archived, and the later steps follow that choice through `archiving_`. The
 * paths finished in the archive gather in `kept_`, from which a failed job removes them.
 */
#include "printers/archived_sink.h"

#include <cstdio>
#include <utility>

#include "platform/printer.h"

namespace lentar::printers {
namespace {

constexpr char kPdfExtension[] = ".pdf";
constexpr char kCopiesExtension[] = ".copies";

}  // namespace

ArchivedSink::ArchivedSink(std::unique_ptr<platform::DocumentSink> destination,
                           std::unique_ptr<backends::files::FileSink> archive)
    : destination_(std::move(destination)), archive_(std::move(archive)) {}

ArchivedSink::~ArchivedSink() {
  AbortDocument();
}

template <typename Step>
void ArchivedSink::InArchive(Step step) {
  try {
    step();
  } catch (const platform::PrinterError& error) {
    throw platform::PrinterError(
        {platform::PrinterFault::kArchive, archive_->directory(),
         std::string("cannot keep the copy in the archive: ") + error.what()});
  }
}

void ArchivedSink::BeginDocument() {
  archiving_ = copies_ == 0;
  if (archiving_)
    InArchive([this] { archive_->BeginDocument(); });
  if (destination_)
    destination_->BeginDocument();
}

void ArchivedSink::Write(const unsigned char* data, std::size_t size) {
  if (archiving_)
    InArchive([&] { archive_->Write(data, size); });
  if (destination_)
    destination_->Write(data, size);
}

void ArchivedSink::EndDocument() {
  if (archiving_) {
    InArchive([this] { archive_->EndDocument(); });
    // Noted once the archive has completed the file and before the destination is asked, so that a
    // refusal below finds this document's path last in the list.
    kept_.push_back(archive_->LastPath());
  }
  if (!destination_)
    return;
  try {
    destination_->EndDocument();
  } catch (const platform::PrinterError&) {
    if (archiving_) {
      std::remove(kept_.back().c_str());
      kept_.pop_back();
    }
    throw;
  }
}

void ArchivedSink::AbortDocument() noexcept {
  if (archiving_)
    archive_->AbortDocument();
  if (destination_)
    destination_->AbortDocument();
}

void ArchivedSink::EndCopy() {
  ++copies_;
  if (destination_)
    destination_->EndCopy();
}

platform::JobOutcome ArchivedSink::EndJob() {
  archiving_ = false;
  try {
    KeepCopies();
  } catch (const platform::PrinterError&) {
    Forget();
    if (destination_)
      destination_->AbortDocument();
    throw;
  }
  if (!destination_)
    return {};
  try {
    return destination_->EndJob();
  } catch (const platform::PrinterError&) {
    Forget();
    throw;
  }
}

void ArchivedSink::KeepCopies() {
  if (copies_ < 2 || kept_.empty())
    return;
  std::string record = kept_.front();
  // `sizeof` counts the terminating null, hence the 1 taken off: four characters go, and job-3.pdf
  // gives job-3, then job-3.copies.
  if (record.ends_with(kPdfExtension))
    record.resize(record.size() - (sizeof kPdfExtension - 1));
  record += kCopiesExtension;
  const std::string count = std::to_string(copies_) + "\n";
  InArchive([&] {
    // The record belongs to the copy named just before: one left by an older job under its
    // name, whose copy is gone, is replaced.
    archive_->BeginDocument();
    archive_->Write(reinterpret_cast<const unsigned char*>(count.data()), count.size());
    archive_->EndDocumentReplacing(record);
  });
  // Listed with the documents, so that `Forget` removes the record too when the destination then
  // fails to end the job.
  kept_.push_back(record);
}

void ArchivedSink::Forget() noexcept {
  // The exchange empties the list first, so a second call removes nothing.
  for (const std::string& path : std::exchange(kept_, {}))
    std::remove(path.c_str());
}

}  // namespace lentar::printers
