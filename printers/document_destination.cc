/*
 * Parses the printer's name and lets its kind choose the sink, a CUPS queue's or a directory's,
 * returned with the name to record. Every other name ends in a PrinterError.
 */
#include "printers/document_destination.h"

#include "backends/cups/cups_destination.h"
#include "backends/cups/cups_sink.h"
#include "backends/files/file_sink.h"
#include "printers/pdf_files.h"
#include "printers/printer_kinds.h"

namespace lentar::printers {

DocumentDestination PdfDestination(const PrinterSettings& settings, const config::Setting& named,
                                   const std::string& report) {
  const PrinterName name = ParsePrinterName(named.value);
  if (name.kind != nullptr && name.kind->name == "cups") {
    const backends::cups::CupsDestination destination =
        backends::cups::FindCupsDestination(name.target);
    // Sink and recorded name both take the queue that the lookup returned, not the text of the
    // setting.
    return {std::make_unique<backends::cups::CupsSink>(destination.queue, destination.media, report,
                                                       destination.options),
            "cups:" + destination.queue};
  }
  if (name.kind != nullptr && name.kind->name == kPdfKind) {
    const std::string directory = TargetOf(settings, named, *name.kind, name.target);
    // The sink gets the directory as it is, the record its absolute form: with /srv as working
    // directory, "out" is recorded as pdf:/srv/out.
    return {std::make_unique<backends::files::FileSink>(
                directory, report, UserCachePath(settings.lookup, kSweepRecords)),
            std::string(kPdfKind) + ":" + AbsolutePath(directory)};
  }
  // Tells a name of no known kind from a known kind that cannot take a finished PDF.
  if (name.kind == nullptr)
    throw platform::PrinterError(named.Described(UnknownPrinter(named.value)));
  throw platform::PrinterError(
      named.Described("a PDF is printed as it is on cups:QUEUE or "
                      "pdf:DIR only, not on \"" +
                      named.value + "\""));
}

}  // namespace lentar::printers
