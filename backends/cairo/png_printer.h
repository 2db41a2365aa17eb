// The printer that draws every page as a PNG image: for looking at a report without a
// printer, and for visual tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "backends/common/sheet_printer.h"
#include "backends/files/file_sink.h"
#include "platform/page_setup.h"

namespace lentar::backends::cairo {

class CairoCanvas;
class SheetImage;

// Page p of the job's document d becomes DIRECTORY/BASE-d-p.png, written when the page
// ends. Documents are numbered from 1 on: a document takes the first number after the
// previous one whose first page does not exist, when its first page is written, so that no
// image is ever replaced and jobs writing into one directory at once take numbers of their
// own. A page that cannot be written is a PrinterError, after which the printer is no
// longer printing.
class PngPrinter final : public common::SheetPrinter {
 public:
  PngPrinter(platform::PageSetup setup, std::string directory, const std::string& base_name);
  ~PngPrinter() override;
  PngPrinter(const PngPrinter&) = delete;
  PngPrinter& operator=(const PngPrinter&) = delete;

  void BeginDoc() override;
  void EndDoc() override;
  // Discards the page being drawn and removes the images of the document's pages written.
  void AbandonDoc() override;
  void NewPage() override;
  platform::Canvas& GetCanvas() override;

 private:
  std::string PageName(int document, int page) const;
  void BeginFirstPage();
  void StartPage();
  void WritePage();

  std::string directory_;
  std::string base_name_;
  std::unique_ptr<CairoCanvas> canvas_;
  std::unique_ptr<SheetImage> page_;
  files::FileSink first_pages_;  // names the first page of every document, and so its number
  int document_ = 0;
  int page_number_ = 0;
};

}  // namespace lentar::backends::cairo
