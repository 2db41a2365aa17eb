#include "printers/archived_sink.h"

#include <cstdio>
#include <utility>

#include "platform/printer.h"

namespace lentar::printers {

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
    throw platform::PrinterError(std::string("cannot keep the copy in the archive: ") +
                                 error.what());
  }
}

void ArchivedSink::BeginDocument() {
  InArchive([this] { archive_->BeginDocument(); });
  if (destination_)
    destination_->BeginDocument();
}

void ArchivedSink::Write(const unsigned char* data, std::size_t size) {
  InArchive([&] { archive_->Write(data, size); });
  if (destination_)
    destination_->Write(data, size);
}

void ArchivedSink::EndDocument() {
  InArchive([this] { archive_->EndDocument(); });
  if (!destination_)
    return;
  kept_.push_back(archive_->LastPath());
  try {
    destination_->EndDocument();
  } catch (const platform::PrinterError&) {
    std::remove(kept_.back().c_str());
    kept_.pop_back();
    throw;
  }
}

void ArchivedSink::EndCopy() {
  if (destination_)
    destination_->EndCopy();
}

void ArchivedSink::EndJob() {
  if (!destination_)
    return;
  try {
    destination_->EndJob();
  } catch (const platform::PrinterError&) {
    for (const std::string& path : std::exchange(kept_, {}))
      std::remove(path.c_str());
    throw;
  }
}

void ArchivedSink::AbortDocument() noexcept {
  archive_->AbortDocument();
  if (destination_)
    destination_->AbortDocument();
}

}  // namespace lentar::printers
