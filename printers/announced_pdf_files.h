// The PDF files of a job that found no CUPS destination to print to, told to the user.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "backends/files/file_sink.h"
#include "platform/document_sink.h"

namespace lentar::printers {

// Writes into `files`; the first file is announced on standard error, with `reason`, and
// through `announce` (at a desktop; null for none), so that the user knows where to look.
class AnnouncedPdfFiles final : public platform::DocumentSink {
 public:
  AnnouncedPdfFiles(std::unique_ptr<backends::files::FileSink> files, std::string reason,
                    std::function<void(const std::string&)> announce)
      : files_(std::move(files)), reason_(std::move(reason)), announce_(std::move(announce)) {}

  void BeginDocument() override { files_->BeginDocument(); }
  void Write(const unsigned char* data, std::size_t size) override { files_->Write(data, size); }
  void EndDocument() override;
  void AbortDocument() noexcept override { files_->AbortDocument(); }
  platform::JobDelivery Delivery() const override { return files_->Delivery(); }

 private:
  std::unique_ptr<backends::files::FileSink> files_;
  std::string reason_;  // empty once announced
  std::function<void(const std::string&)> announce_;
};

}  // namespace lentar::printers
