// Documents written into the file that the user chose in the printer setup dialog.
#pragma once

#include <string>

#include "backends/files/file_sink.h"
#include "platform/document_sink.h"

namespace lentar::backends::files {

// The first document replaces the file at the path (the dialog asked the user whether to),
// and only once it is complete; every further document of the job, a further copy, goes
// beside it as NAME-2.EXT, NAME-3.EXT..., each replacing the file of that name, the copy of
// the job printed there before, so that the directory holds the copies of one job. A
// failure is a PrinterError.
class ChosenFileSink final : public platform::DocumentSink {
 public:
  explicit ChosenFileSink(const std::string& path);

  void BeginDocument() override { files_.BeginDocument(); }
  void Write(const unsigned char* data, std::size_t size) override { files_.Write(data, size); }
  void EndDocument() override;
  void AbortDocument() noexcept override { files_.AbortDocument(); }
  platform::JobOutcome Outcome() const override { return files_.Outcome(); }

 private:
  std::string directory_;
  FileSink::Namer names_;  // of the documents beside the chosen file, from the second
  std::string path_;
  int delivered_ = 0;
  FileSink files_;
};

}  // namespace lentar::backends::files
