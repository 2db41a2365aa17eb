// The printers of Linux and other POSIX systems: CUPS queues, PDF files and PNG previews.
#include <array>
#include <filesystem>
#include <optional>

#include "backends/cups/cups_destination.h"
#include "backends/cups/cups_sink.h"
#include "backends/files/chosen_file_sink.h"
#include "backends/files/file_sink.h"
#include "backends/pdf/pdf_printer.h"
#include "modules/cairo_module.h"
#include "printers/announcing_printer.h"
#include "printers/pdf_files.h"
#include "printers/printer_archive.h"
#include "printers/printer_kinds.h"
#include "printers/printer_options.h"
#include "printers/printer_sheet.h"
#include "printers/report_name.h"
#include "printers/selected_pages_printer.h"

namespace lentar::printers {
namespace {

// The agent leaves out the pages that were not chosen on every printer: a CUPS queue is sent
// only those, since a raw queue passes the whole document on whatever its page-ranges say.
constexpr ChosenPages kPdfPages = ChosenPages::kLeftOut;
constexpr ChosenPages kCupsPages = ChosenPages::kLeftOut;

// The PDF printer of the agent's own, writing into `sink`.
std::unique_ptr<platform::Printer> OwnPdfPrinter(const PrinterRequest& request,
                                                 platform::PageSetup setup,
                                                 std::unique_ptr<platform::DocumentSink> sink) {
  return std::make_unique<backends::pdf::PdfPrinter>(
      setup, std::move(sink),
      backends::pdf::PdfInformation{ReportName(request.spool_path), "lentar " LENTAR_VERSION},
      UserCachePath(request.settings.lookup, "fonts"));
}

// The options of the destination, under those chosen in the dialog, but the pages chosen,
// which the job's documents hold alone.
backends::cups::CupsSink::Options JobOptions(const PrinterRequest& request,
                                             const backends::cups::CupsDestination& destination) {
  backends::cups::CupsSink::Options options = destination.options;
  std::erase_if(options, [](const auto& option) { return option.first == "page-ranges"; });
  if (request.chosen != nullptr) {
    for (const auto& chosen : request.chosen->job_options) {
      if (chosen.first == "page-ranges")
        continue;
      std::erase_if(options, [&](const auto& option) { return option.first == chosen.first; });
      options.push_back(chosen);
    }
  }
  return options;
}

// A report waiting in a stopped queue, and with notify = all every report sent, is told.
std::unique_ptr<platform::Printer> CupsPrinter(const PrinterRequest& request,
                                               const backends::cups::CupsDestination& destination) {
  const std::string report = ReportName(request.spool_path);
  return std::make_unique<AnnouncingPrinter>(
      WithPagesOfKind(
          kCupsPages, request,
          OwnPdfPrinter(request, destination.setup,
                        Archived(request, "cups:" + destination.queue,
                                 std::make_unique<backends::cups::CupsSink>(
                                     destination.queue, destination.media, report,
                                     JobOptions(request, destination), request.spool_path)))),
      request.settings, report);
}

// The PDF printer's paper, at its resolution.
platform::PageSetup PdfSetup(const PrinterRequest& request) {
  // The printer and its preview sheet both take their page from here, so a change reaches both at
  // once.
  return PageSetupFrom(request.settings, request.chosen, 600);
}

// The PNG printer's paper, at its resolution.
platform::PageSetup PngSetup(const PrinterRequest& request) {
  return PageSetupFrom(request.settings, request.chosen, 150);
}

// The file that the dialog chose for the PDF printer; empty for the printer's own names.
std::string ChosenFile(const PrinterRequest& request) {
  // No dialog and a dialog without a file look the same to the callers.
  return request.chosen != nullptr ? request.chosen->output_file : "";
}

// The PDF files in `directory`; those of a job that found no printer, for the reason
// `no_printer`, are told.
std::unique_ptr<platform::Printer> PdfFilesPrinter(
    const PrinterRequest& request, const std::string& directory,
    std::optional<platform::PrinterFailure> no_printer = {}) {
  std::unique_ptr<platform::DocumentSink> sink;
  std::string printed_in = directory;
  if (const std::string file = ChosenFile(request); !file.empty()) {
    sink = std::make_unique<backends::files::ChosenFileSink>(file);
    printed_in = std::filesystem::path(file).parent_path().string();
  } else {
    sink = std::make_unique<backends::files::FileSink>(
        directory, ReportName(request.spool_path),
        UserCachePath(request.settings.lookup, kSweepRecords));
  }
  auto printer = WithPagesOfKind(
      kPdfPages, request,
      OwnPdfPrinter(request, PdfSetup(request),
                    Archived(request, std::string(kPdfKind) + ":" + AbsolutePath(printed_in),
                             std::move(sink))));
  if (!no_printer)
    return printer;
  return std::make_unique<AnnouncingPrinter>(std::move(printer), request.settings,
                                             ReportName(request.spool_path), std::move(no_printer));
}

platform::PrinterSheet PdfFilesSheet(const PrinterRequest& request, const std::string& directory) {
  const std::string file = ChosenFile(request);
  return SheetOf(request, PdfSetup(request), file.empty() ? directory : file);
}

std::unique_ptr<platform::Printer> MakeCupsPrinter(const std::string& queue,
                                                   const PrinterRequest& request) {
  // CupsSheet looks the destination up with the same queue and paper; the two calls must stay
  // alike, or the preview shows another sheet than the one printed on.
  return CupsPrinter(request, backends::cups::FindCupsDestination(
                                  queue, request.chosen ? request.chosen->paper : ""));
}

platform::PrinterSheet CupsSheet(const std::string& queue, const PrinterRequest& request) {
  return SheetOf(
      request,
      backends::cups::FindCupsDestination(queue, request.chosen ? request.chosen->paper : "").setup,
      queue);
}

std::unique_ptr<platform::Printer> MakePdfPrinter(const std::string& directory,
                                                  const PrinterRequest& request) {
  // No reason is passed, since this printer was named and is not a fallback.
  return PdfFilesPrinter(request, directory);
}

platform::PrinterSheet PdfSheet(const std::string& directory, const PrinterRequest& request) {
  return PdfFilesSheet(request, directory);
}

std::unique_ptr<platform::Printer> MakePngPrinter(const std::string& directory,
                                                  const PrinterRequest& request) {
  // One setup serves the PNG pages and the archive's PDF. CopyingPrinter passes the same
  // coordinates to both and lets the PNG printer alone answer for page height and text widths, so
  // a PDF at another resolution or paper size would have its drawing misplaced.
  const platform::PageSetup setup = PngSetup(request);
  return Archived(request, "png:" + AbsolutePath(directory),
                  modules::MakePngPrinter(setup, directory, ReportName(request.spool_path)),
                  [&](std::unique_ptr<platform::DocumentSink> sink) {
                    // Capturing by reference works because Archived calls this before it returns
                    // and does not keep it.
                    return OwnPdfPrinter(request, setup, std::move(sink));
                  });
}

platform::PrinterSheet PngSheet(const std::string& directory, const PrinterRequest& request) {
  return SheetOf(request, PngSetup(request), directory);
}

// cairo's PDF, kept to compare the PDF printer with, in the benchmarks and the tests.
std::unique_ptr<platform::Printer> MakeCairoPdfPrinter(const std::string& directory,
                                                       const PrinterRequest& request) {
  return modules::MakeCairoPdfPrinter(PdfSetup(request),
                                      std::make_unique<backends::files::FileSink>(
                                          directory, ReportName(request.spool_path),
                                          UserCachePath(request.settings.lookup, kSweepRecords)));
}

platform::PrinterSheet CairoPdfSheet(const std::string& directory, const PrinterRequest& request) {
  return SheetOf(request, PdfSetup(request), directory);
}

constexpr std::array kKinds{
    kTraceKind,
    PrinterKind{kPdfKind, PrinterKind::Target::kPath, MakePdfPrinter, PdfSheet, kPdfPages},
    PrinterKind{"png", PrinterKind::Target::kPath, MakePngPrinter, PngSheet},
    PrinterKind{"cups", PrinterKind::Target::kQueue, MakeCupsPrinter, CupsSheet, kCupsPages},
    PrinterKind{"cairo-pdf", PrinterKind::Target::kPath, MakeCairoPdfPrinter, CairoPdfSheet},
};

}  // namespace

std::span<const PrinterKind> PrinterKinds() {
  // The table lasts as long as the program, so the pointers to kinds that ParsePrinterName hands
  // out stay valid.
  return kKinds;
}

std::unique_ptr<platform::Printer> MakeDefaultPrinter(const PrinterRequest& request) {
  platform::PrinterFailure no_cups;  // why the CUPS default destination is not used
  if (const auto destination = backends::cups::FindDefaultCupsDestination(no_cups))
    return CupsPrinter(request, *destination);
  if (no_cups.reason.empty())  // the PDF files are announced with a reason
    no_cups = {platform::PrinterFault::kNoDefaultQueue, "", "no default destination"};
  // Passing no_cups, even with the reason filled in above, is what makes PdfFilesPrinter announce
  // the files. The directory is looked up only now, so a job that CUPS takes neither makes it nor
  // fails over it.
  return PdfFilesPrinter(request, DefaultPdfDirectory(request.settings), no_cups);
}

platform::PrinterSheet DefaultPrinterSheet(const PrinterRequest& request) {
  platform::PrinterFailure no_cups;
  if (const auto destination = backends::cups::FindDefaultCupsDestination(no_cups))
    return WithPagesOfKind(kCupsPages, request,
                           SheetOf(request, destination->setup, destination->queue));
  return WithPagesOfKind(kPdfPages, request,
                         PdfFilesSheet(request, DefaultPdfDirectory(request.settings)));
}

}  // namespace lentar::printers
