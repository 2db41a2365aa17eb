// The printers of Linux and other POSIX systems: CUPS queues, PDF files and PNG previews.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "app/printer_archive.h"
#include "app/printer_options.h"
#include "app/selected_pages_printer.h"
#include "app/system_printer.h"
#include "backends/cairo/cairo_module.h"
#include "backends/cups/cups_destination.h"
#include "backends/cups/cups_sink.h"
#include "backends/files/chosen_file_sink.h"
#include "backends/files/file_sink.h"
#include "backends/pdf/pdf_printer.h"
#include "platform/executable_path.h"
#include "platform/loadable_module.h"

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

// The configuration's pdf-directory, else ~/PDF; made when it is missing.
std::string DefaultPdfDirectory(const PrinterRequest& request) {
  const std::string directory =
      request.settings.PathOf(request.settings.configuration.Find(config::kPdfDirectory)
                                  .value_or(config::Setting{"~/PDF", ""}));
  if (::mkdir(directory.c_str(), 0777) != 0 && errno != EEXIST)
    throw platform::PrinterError("cannot make " + directory + ": " + std::strerror(errno));
  return directory;
}

// Where the PDF printer keeps the faces fontconfig found: $XDG_CACHE_HOME/lentar/fonts, else
// ~/.cache/lentar/fonts; nowhere without either.
std::string FontCachePath(const EnvironmentLookup& lookup) {
  if (const auto cache = lookup("XDG_CACHE_HOME"); cache && cache->starts_with('/'))
    return *cache + "/lentar/fonts";
  if (const auto home = lookup("HOME"); home && home->starts_with('/'))
    return *home + "/.cache/lentar/fonts";
  return "";
}

// The PDF printer of the agent's own, writing into `sink`.
std::unique_ptr<platform::Printer> OwnPdfPrinter(const PrinterRequest& request,
                                                 platform::PageSetup setup,
                                                 std::unique_ptr<platform::DocumentSink> sink) {
  return std::make_unique<platform::PdfPrinter>(
      setup, std::move(sink),
      platform::PdfInformation{BaseNameOf(request.spool_path), "lentar " LENTAR_VERSION},
      FontCachePath(request.settings.lookup));
}

// The function `name` of the cairo module, looked for beside the executable, then where the
// build made it. Throws platform::PrinterError when the module cannot be loaded.
void* CairoModuleFunction(const char* name) {
  static platform::LoadableModule module(
      {platform::DirectoryOf(platform::ExecutablePath()) + platform::kCairoModuleName,
       LENTAR_CAIRO_MODULE});
  void* function = module.Function(name);
  if (function == nullptr)
    throw platform::PrinterError("cannot load the cairo printers: " + module.failure());
  return function;
}

template <typename Function>
Function CairoFunction(const char* name) {
  return reinterpret_cast<Function>(CairoModuleFunction(name));
}

std::unique_ptr<platform::Printer> CupsPrinter(const PrinterRequest& request,
                                               const platform::CupsDestination& destination) {
  return OwnPdfPrinter(
      request, destination.setup,
      Archived(request.settings, BaseNameOf(request.spool_path),
               std::make_unique<platform::CupsSink>(
                   destination.queue, destination.media, kDocumentName,
                   request.chosen ? request.chosen->job_options : platform::CupsSink::Options())));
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
  return WithChosenPages(
      request.chosen,
      OwnPdfPrinter(request, PageSetupFrom(request.settings, request.chosen, 600),
                    Archived(request.settings, BaseNameOf(request.spool_path), std::move(sink))));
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
  // cairo's PDF, kept to compare the PDF printer with, in the benchmarks and the tests.
  if (kind == "cairo-pdf") {
    const platform::PageSetup setup = PageSetupFrom(request.settings, request.chosen, 600);
    const auto make =
        CairoFunction<platform::MakeCairoPdfPrinterFunction>(platform::kMakeCairoPdfPrinterSymbol);
    return std::unique_ptr<platform::Printer>(
        make(&setup, new platform::FileSink(target, BaseNameOf(request.spool_path))));
  }
  if (kind == "png") {
    const platform::PageSetup setup = PageSetupFrom(request.settings, request.chosen, 150);
    const auto make =
        CairoFunction<platform::MakePngPrinterFunction>(platform::kMakePngPrinterSymbol);
    return Archived(request.settings, BaseNameOf(request.spool_path),
                    std::unique_ptr<platform::Printer>(
                        make(&setup, target.c_str(), BaseNameOf(request.spool_path).c_str())),
                    [&](std::unique_ptr<platform::DocumentSink> sink) {
                      return OwnPdfPrinter(request, setup, std::move(sink));
                    });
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
