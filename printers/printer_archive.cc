#include "printers/printer_archive.h"

#include "backends/files/file_sink.h"
#include "printers/archived_sink.h"
#include "printers/copying_printer.h"

namespace lentar::printers {
namespace {

// The PDF files of the archive; null without one.
std::unique_ptr<backends::files::FileSink> ArchiveFiles(const PrinterSettings& settings,
                                                        const std::string& base_name) {
  const auto archive = settings.configuration.Find(config::kArchive);
  if (!archive)
    return nullptr;
  return std::make_unique<backends::files::FileSink>(settings.PathOf(*archive), base_name);
}

}  // namespace

std::unique_ptr<platform::DocumentSink> Archived(const PrinterSettings& settings,
                                                 const std::string& base_name,
                                                 std::unique_ptr<platform::DocumentSink> sink) {
  auto archive = ArchiveFiles(settings, base_name);
  if (!archive)
    return sink;
  return std::make_unique<ArchivedSink>(std::move(sink), std::move(archive));
}

std::unique_ptr<platform::Printer> Archived(const PrinterSettings& settings,
                                            const std::string& base_name,
                                            std::unique_ptr<platform::Printer> printer,
                                            const PdfPrinterMaker& make_pdf_printer) {
  auto archive = ArchiveFiles(settings, base_name);
  if (!archive)
    return printer;
  return std::make_unique<CopyingPrinter>(
      std::move(printer),
      make_pdf_printer(std::make_unique<ArchivedSink>(nullptr, std::move(archive))));
}

}  // namespace lentar::printers
