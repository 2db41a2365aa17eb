// The printers of Linux and other POSIX systems: CUPS queues, PDF files and PNG previews.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "app/copying_printer.h"
#include "app/printer_options.h"
#include "app/selected_pages_printer.h"
#include "app/system_printer.h"
#include "backends/cairo/cairo_pdf_printer.h"
#include "backends/cairo/png_printer.h"
#include "backends/cups/cups_destination.h"
#include "backends/cups/cups_sink.h"
#include "backends/files/archived_sink.h"
#include "backends/files/chosen_file_sink.h"
#include "backends/files/file_sink.h"

namespace lentar {
namespace {

// Print documents are started with the empty name; CUPS jobs carry it as theirs.
constexpr char kDocumentName[] = "";

// The spool file's name without its directory and extension: the name of what is printed.
std::string BaseNameOf(const std::string& spool_path) {
  std::string name = spool_path.substr(spool_path.find_last_of('/') + 1);
  const auto dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0)
    name.resize(dot);
  return name.empty() ? "document" : name;
}

// The directory that the configuration's `setting` names, "~/" being the home directory.
std::string DirectoryOf(const PrinterRequest& request, const config::Setting& setting) {
  if (!setting.value.starts_with("~/"))
    return setting.value;
  const auto home = request.settings.lookup("HOME");
  if (!home || home->empty())
    throw platform::PrinterError(
        setting.Described("no home directory (HOME) for " + setting.value));
  return home->substr(0, home->find_last_not_of('/') + 1) + setting.value.substr(1);
}

// The configuration's pdf-directory, else ~/PDF; made when it is missing.
std::string DefaultPdfDirectory(const PrinterRequest& request) {
  const std::string directory =
      DirectoryOf(request, request.settings.configuration.Find(config::kPdfDirectory)
                               .value_or(config::Setting{"~/PDF", ""}));
  if (::mkdir(directory.c_str(), 0777) != 0 && errno != EEXIST)
    throw platform::PrinterError("cannot make " + directory + ": " + std::strerror(errno));
  return directory;
}

// The PDF files of the configuration's archive, named as the PDF printer names its files;
// null without an archive.
std::unique_ptr<platform::FileSink> ArchiveFiles(const PrinterRequest& request) {
  const auto archive = request.settings.configuration.Find(config::kArchive);
  if (!archive)
    return nullptr;
  return std::make_unique<platform::FileSink>(DirectoryOf(request, *archive),
                                              BaseNameOf(request.spool_path));
}

// `sink`, keeping a copy of every document in the configuration's archive when it has one.
std::unique_ptr<platform::DocumentSink> Archived(const PrinterRequest& request,
                                                 std::unique_ptr<platform::DocumentSink> sink) {
  auto archive = ArchiveFiles(request);
  if (!archive)
    return sink;
  return std::make_unique<platform::ArchivedSink>(std::move(sink), std::move(archive));
}

std::unique_ptr<platform::Printer> CupsPrinter(const PrinterRequest& request,
                                               const platform::CupsDestination& destination) {
  return std::make_unique<platform::CairoPdfPrinter>(
      destination.setup, Archived(request, std::make_unique<platform::CupsSink>(
                                               destination.queue, destination.media, kDocumentName,
                                               request.chosen ? request.chosen->job_options
                                                              : platform::CupsSink::Options())));
}

// `printer`, printing only the pages of each document that were chosen in the dialog.
std::unique_ptr<platform::Printer> WithChosenPages(const PrinterRequest& request,
                                                   std::unique_ptr<platform::Printer> printer) {
  if (request.chosen == nullptr)
    return printer;
  for (const auto& [name, value] : request.chosen->job_options) {
    if (name != "page-ranges")
      continue;
    auto pages = ParsePageRanges(value);
    if (!pages)
      throw platform::PrinterError("invalid pages \"" + value + "\"");
    return std::make_unique<SelectedPagesPrinter>(std::move(printer), std::move(*pages));
  }
  return printer;
}

// The PDF files of a job that found no CUPS destination to print to: the first file is
// announced on standard error, with the reason, and at a desktop, so that the user knows
// where to look.
class AnnouncedPdfFiles final : public platform::DocumentSink {
 public:
  AnnouncedPdfFiles(std::unique_ptr<platform::FileSink> files, std::string reason,
                    std::function<void(const std::string&)> announce)
      : files_(std::move(files)), reason_(std::move(reason)), announce_(std::move(announce)) {}

  void BeginDocument() override { files_->BeginDocument(); }
  void Write(const unsigned char* data, std::size_t size) override { files_->Write(data, size); }
  void EndDocument() override {
    files_->EndDocument();
    if (!reason_.empty()) {
      std::fprintf(stderr, "lentar: no CUPS printer (%s); printed to the PDF file %s\n",
                   reason_.c_str(), files_->LastPath().c_str());
      reason_.clear();
      if (announce_)
        announce_(files_->LastPath());
    }
  }
  void AbortDocument() noexcept override { files_->AbortDocument(); }

 private:
  std::unique_ptr<platform::FileSink> files_;
  std::string reason_;  // empty once announced
  std::function<void(const std::string&)> announce_;
};

std::unique_ptr<platform::Printer> PdfPrinter(const PrinterRequest& request,
                                              const std::string& directory,
                                              std::string announce_reason) {
  std::unique_ptr<platform::DocumentSink> sink;
  if (request.chosen != nullptr && !request.chosen->output_file.empty()) {
    sink = std::make_unique<platform::ChosenFileSink>(request.chosen->output_file);
  } else {
    auto files = std::make_unique<platform::FileSink>(directory, BaseNameOf(request.spool_path));
    if (announce_reason.empty())
      sink = std::move(files);
    else
      sink = std::make_unique<AnnouncedPdfFiles>(std::move(files), std::move(announce_reason),
                                                 request.settings.announce_pdf_file);
  }
  return WithChosenPages(request, std::make_unique<platform::CairoPdfPrinter>(
                                      PageSetupFrom(request.settings, request.chosen, 600),
                                      Archived(request, std::move(sink))));
}

}  // namespace

std::unique_ptr<platform::Printer> MakeSystemPrinter(std::string_view kind,
                                                     const std::string& target,
                                                     const PrinterRequest& request) {
  if (target.empty())
    return nullptr;
  if (kind == "cups") {
    return CupsPrinter(request, platform::FindCupsDestination(
                                    target, request.chosen ? request.chosen->paper : ""));
  }
  if (kind == "pdf")
    return PdfPrinter(request, target, "");
  if (kind == "png") {
    const platform::PageSetup setup = PageSetupFrom(request.settings, request.chosen, 150);
    auto printer =
        std::make_unique<platform::PngPrinter>(setup, target, BaseNameOf(request.spool_path));
    // Its archive copy is drawn as a PDF on the same sheet.
    auto copy = ArchiveFiles(request);
    if (!copy)
      return printer;
    return std::make_unique<CopyingPrinter>(
        std::move(printer),
        std::make_unique<platform::CairoPdfPrinter>(
            setup, std::make_unique<platform::ArchivedSink>(nullptr, std::move(copy))));
  }
  return nullptr;
}

std::unique_ptr<platform::Printer> MakeDefaultPrinter(const PrinterRequest& request) {
  std::string no_cups;  // why the CUPS default destination is not used
  if (const auto destination = platform::FindDefaultCupsDestination(no_cups))
    return CupsPrinter(request, *destination);
  if (no_cups.empty())
    no_cups = "no default destination";  // the PDF files are announced with a reason
  return PdfPrinter(request, DefaultPdfDirectory(request), no_cups);
}

}  // namespace lentar
