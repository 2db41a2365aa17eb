/*
 * Sends each document to two sinks, the archive before the destination at every step, so that a
 * failing archive stops the step before the destination sees it. InArchive puts its prefix on the
 * archive's PrinterErrors only; the destination's pass through unchanged.
 */
#include "backends/files/archived_sink.h"

#include <cstdio>

#include "platform/printer.h"

namespace lentar::platform {

ArchivedSink::ArchivedSink(std::unique_ptr<DocumentSink> destination,
                           std::unique_ptr<FileSink> archive)
    : destination_(std::move(destination)), archive_(std::move(archive)) {}

ArchivedSink::~ArchivedSink() {
  AbortDocument();
}

template <typename Step>
void ArchivedSink::InArchive(Step step) {
  try {
    step();
  } catch (const PrinterError& error) {
    throw PrinterError(std::string("cannot keep the copy in the archive: ") + error.what());
  }
}

void ArchivedSink::BeginDocument() {
  InArchive([this] { archive_->BeginDocument(); });
  destination_->BeginDocument();
}

void ArchivedSink::Write(const unsigned char* data, std::size_t size) {
  InArchive([&] { archive_->Write(data, size); });
  destination_->Write(data, size);
}

void ArchivedSink::EndDocument() {
  InArchive([this] { archive_->EndDocument(); });
  try {
    destination_->EndDocument();
  } catch (const PrinterError&) {
    // The archive's copy already has its final name here, so AbortDocument would no longer remove
    // it: it is deleted by path.
    std::remove(archive_->LastPath().c_str());
    throw;
  }
}

void ArchivedSink::AbortDocument() noexcept {
  archive_->AbortDocument();
  destination_->AbortDocument();
}

}  // namespace lentar::platform
