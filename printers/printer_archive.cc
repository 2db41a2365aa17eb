/*
 * Puts the configured archive between a job and its printer. A printer that writes PDF has its
 * sink wrapped, while one with other output is paired with a second printer that draws a PDF for
 * the archive. A job that got no printer goes straight to the journal. All three describe the job
 * through JobOf, so their records name report and destination alike.
 */
#include "printers/printer_archive.h"

#include <ctime>

#include "archive/archived_sink.h"
#include "printers/copying_printer.h"
#include "printers/pdf_files.h"
#include "printers/report_name.h"

namespace lentar::printers {
namespace {

// The request's job, printed on `destination`.
archive::ArchivedJob JobOf(const PrinterRequest& request, const std::string& destination) {
  // Every destination is sent, and the archive keeps, only the pages chosen.
  return archive::ArchivedJob{ReportName(request.spool_path), AbsolutePath(request.spool_path),
                              destination, std::time(nullptr), ""};
}

// The archived sink of `destination` for the request's job, in `archive`.
std::unique_ptr<archive::ArchivedSink> ArchiveOf(const PrinterRequest& request,
                                                 const config::Setting& archive,
                                                 const std::string& destination,
                                                 std::unique_ptr<platform::DocumentSink> sink) {
  return std::make_unique<archive::ArchivedSink>(std::move(sink), request.settings.PathOf(archive),
                                                 JobOf(request, destination));
}

}  // namespace

std::unique_ptr<platform::DocumentSink> Archived(const PrinterRequest& request,
                                                 const std::string& destination,
                                                 std::unique_ptr<platform::DocumentSink> sink) {
  const auto archive = request.settings.configuration.Find(config::kArchive);
  if (!archive)
    return sink;
  return ArchiveOf(request, *archive, destination, std::move(sink));
}

void JournalUnprinted(const PrinterRequest& request, const std::string& destination,
                      const platform::PrinterFailure& failure) noexcept {
  const auto archive = request.settings.configuration.Find(config::kArchive);
  if (!archive)
    return;
  // ChoosePrinter calls this while handling the printer's error, which it then rethrows. An
  // exception leaving a noexcept function would end the process, so a failure to build or write
  // the line is dropped here.
  try {
    archive::JournalEntry entry = archive::JobEntry(JobOf(request, destination));
    archive::RecordOutcome(entry, {}, failure.reason);
    archive::AppendOutcomeLine(request.settings.PathOf(*archive), entry);
  } catch (const std::exception&) {
  }
}

std::unique_ptr<platform::Printer> Archived(const PrinterRequest& request,
                                            const std::string& destination,
                                            std::unique_ptr<platform::Printer> printer,
                                            const PdfPrinterMaker& make_pdf_printer) {
  const auto archive = request.settings.configuration.Find(config::kArchive);
  if (!archive)
    return printer;
  // The archive's sink wraps a null sink, because the job's own output goes through `printer`. The
  // maker is called before this returns and is not kept: MakePngPrinter passes a lambda that
  // refers to its local page setup.
  return std::make_unique<CopyingPrinter>(
      std::move(printer), make_pdf_printer(ArchiveOf(request, *archive, destination, nullptr)));
}

}  // namespace lentar::printers
