#include "app/printer_choice.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/cairo_pdf_printer.h"
#include "platform/cups_destination.h"
#include "platform/cups_sink.h"
#include "platform/pdf_file_sink.h"
#include "platform/png_printer.h"
#include "platform/trace_printer.h"

namespace lentar {
namespace {

constexpr int kMaxDpi = 100000;
// Print documents are started with the empty name; CUPS jobs carry it as theirs.
constexpr char kDocumentName[] = "";
constexpr std::int32_t kMaxPagePixels = 100000000;

// The whole of `text` as a number from 1 to `max`, or nullopt.
std::optional<std::int64_t> ParsePositive(std::string_view text, std::int64_t max) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > max) {
    return std::nullopt;
  }
  return value;
}

std::int32_t MillimetresToPixels(double millimetres, int dpi) {
  return static_cast<std::int32_t>(std::nearbyint(millimetres / 25.4 * dpi));
}

int DpiFrom(const EnvironmentLookup& lookup, int default_dpi) {
  const auto dpi = lookup("LENTAR_DPI");
  if (!dpi)
    return default_dpi;
  const auto value = ParsePositive(*dpi, kMaxDpi);
  if (!value)
    throw platform::PrinterError("invalid LENTAR_DPI \"" + *dpi + "\"");
  return static_cast<int>(*value);
}

platform::TraceDevice TraceDeviceFrom(const EnvironmentLookup& lookup) {
  platform::TraceDevice device;
  device.dpi = DpiFrom(lookup, device.dpi);
  device.width = MillimetresToPixels(210, device.dpi);
  device.height = MillimetresToPixels(297, device.dpi);
  if (const auto page = lookup("LENTAR_PAGE")) {
    const std::string_view text = *page;
    const auto x = text.find('x');
    const auto width = ParsePositive(text.substr(0, x), kMaxPagePixels);
    const auto height = x == std::string_view::npos
                            ? std::nullopt
                            : ParsePositive(text.substr(x + 1), kMaxPagePixels);
    if (!width || !height)
      throw platform::PrinterError("invalid LENTAR_PAGE \"" + *page + "\"");
    device.width = static_cast<std::int32_t>(*width);
    device.height = static_cast<std::int32_t>(*height);
  }
  return device;
}

// The paper the dialog chose, else LENTAR_PAPER: a4 (the default) or letter.
platform::PageSetup PageSetupFrom(const EnvironmentLookup& lookup,
                                  const platform::PrinterSelection* chosen, int default_dpi) {
  platform::PageSetup setup;
  setup.dpi = DpiFrom(lookup, default_dpi);
  const std::string paper = chosen != nullptr && !chosen->paper.empty()
                                ? chosen->paper
                                : lookup("LENTAR_PAPER").value_or("a4");
  if (paper == "letter") {
    setup.width_points = 612;
    setup.height_points = 792;
  } else if (paper != "a4") {
    throw platform::PrinterError("unknown paper \"" + paper + "\"");
  }
  return setup;
}

// The spool file's name without its directory and extension: the name of what is printed.
std::string BaseNameOf(const std::string& spool_path) {
  std::string name = spool_path.substr(spool_path.find_last_of('/') + 1);
  const auto dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0)
    name.resize(dot);
  return name.empty() ? "document" : name;
}

// ~/PDF, made when it is missing.
std::string DefaultPdfDirectory(const EnvironmentLookup& lookup) {
  const auto home = lookup("HOME");
  if (!home || home->empty())
    throw platform::PrinterError("no home directory (HOME) to keep the PDF files in");
  const std::string directory = *home + "/PDF";
  if (::mkdir(directory.c_str(), 0777) != 0 && errno != EEXIST)
    throw platform::PrinterError("cannot make " + directory + ": " + std::strerror(errno));
  return directory;
}

std::unique_ptr<platform::Printer> CupsPrinter(const platform::CupsDestination& destination) {
  return std::make_unique<platform::CairoPdfPrinter>(
      destination.setup,
      std::make_unique<platform::CupsSink>(destination.queue, destination.media, kDocumentName));
}

// The PDF files of a job that found no CUPS destination to print to: the first file is
// announced on standard error, with the reason, so that the user knows where to look.
class AnnouncedPdfFiles final : public platform::DocumentSink {
 public:
  AnnouncedPdfFiles(std::unique_ptr<platform::PdfFileSink> files, std::string reason)
      : files_(std::move(files)), reason_(std::move(reason)) {}

  void BeginDocument() override { files_->BeginDocument(); }
  void Write(const unsigned char* data, std::size_t size) override { files_->Write(data, size); }
  void EndDocument() override {
    files_->EndDocument();
    if (!reason_.empty()) {
      std::fprintf(stderr, "lentar: no CUPS printer (%s); printed to the PDF file %s\n",
                   reason_.c_str(), files_->LastPath().c_str());
      reason_.clear();
    }
  }
  void AbortDocument() noexcept override { files_->AbortDocument(); }

 private:
  std::unique_ptr<platform::PdfFileSink> files_;
  std::string reason_;  // empty once announced
};

}  // namespace

std::unique_ptr<platform::Printer> ChoosePrinter(const EnvironmentLookup& lookup,
                                                 const std::string& spool_path,
                                                 const platform::PrinterSelection* chosen) {
  const auto named = chosen != nullptr ? std::optional(chosen->printer) : lookup("LENTAR_PRINTER");
  std::string no_cups;  // why the CUPS default destination is not used
  if (!named) {
    if (const auto destination = platform::FindDefaultCupsDestination(no_cups))
      return CupsPrinter(*destination);
  }
  const std::string choice = named ? *named : "pdf:" + DefaultPdfDirectory(lookup);
  const auto colon = choice.find(':');
  const std::string_view kind = std::string_view(choice).substr(0, colon);
  const std::string target = colon == std::string::npos ? "" : choice.substr(colon + 1);
  std::unique_ptr<platform::Printer> printer;
  if (kind == "trace" && !target.empty()) {
    printer = std::make_unique<platform::TracePrinter>(target, TraceDeviceFrom(lookup));
  } else if (kind == "cups" && !target.empty()) {
    printer = CupsPrinter(platform::FindCupsDestination(target, chosen ? chosen->paper : ""));
  } else if (kind == "pdf" && !target.empty()) {
    auto files = std::make_unique<platform::PdfFileSink>(target, BaseNameOf(spool_path));
    std::unique_ptr<platform::DocumentSink> sink;
    if (named)
      sink = std::move(files);
    else
      sink = std::make_unique<AnnouncedPdfFiles>(std::move(files), no_cups);
    printer = std::make_unique<platform::CairoPdfPrinter>(PageSetupFrom(lookup, chosen, 600),
                                                          std::move(sink));
  } else if (kind == "png" && !target.empty()) {
    printer = std::make_unique<platform::PngPrinter>(PageSetupFrom(lookup, chosen, 150), target,
                                                     BaseNameOf(spool_path));
  } else {
    throw platform::PrinterError("unknown printer \"" + choice + "\"");
  }
  if (chosen != nullptr)
    printer->SetOrientation(chosen->orientation);
  return printer;
}

}  // namespace lentar
