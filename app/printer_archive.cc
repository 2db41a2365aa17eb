/*
 * Adds the archive to whatever a job prints on, in one of two ways. Output that is already a
 * document sink is paired with an archive sink, and any other printer is wrapped in a
 * CopyingPrinter whose second printer makes a PDF. Without an archive setting, both overloads hand
 * back what they were given.
 */
#include "app/printer_archive.h"

#include "app/copying_printer.h"
#include "backends/files/archived_sink.h"
#include "backends/files/file_sink.h"

namespace lentar {
namespace {

// The PDF files of the archive; null without one.
std::unique_ptr<platform::FileSink> ArchiveFiles(const PrinterSettings& settings,
                                                 const std::string& base_name) {
  // Asked of the configuration directly and not through Find(), so no environment variable
  // overrides it.
  const auto archive = settings.configuration.Find(config::kArchive);
  if (!archive)
    return nullptr;
  // PathOf() throws PrinterError for a "~/" directory when there is no home.
  return std::make_unique<platform::FileSink>(settings.PathOf(*archive), base_name);
}

}  // namespace

std::unique_ptr<platform::DocumentSink> Archived(const PrinterSettings& settings,
                                                 const std::string& base_name,
                                                 std::unique_ptr<platform::DocumentSink> sink) {
  auto archive = ArchiveFiles(settings, base_name);
  if (!archive)
    return sink;
  return std::make_unique<platform::ArchivedSink>(std::move(sink), std::move(archive));
}

std::unique_ptr<platform::Printer> Archived(const PrinterSettings& settings,
                                            const std::string& base_name,
                                            std::unique_ptr<platform::Printer> printer,
                                            const PdfPrinterMaker& make_pdf_printer) {
  auto archive = ArchiveFiles(settings, base_name);
  if (!archive)
    return printer;
  // The PDF printer's ArchivedSink has no main sink, only the archive, because the paper output
  // goes through the other printer.
  return std::make_unique<CopyingPrinter>(
      std::move(printer),
      make_pdf_printer(std::make_unique<platform::ArchivedSink>(nullptr, std::move(archive))));
}

}  // namespace lentar
