// The printers of Windows: the system's printers through GDI.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "backends/win32/gdi_printer.h"
#include "printers/announcing_printer.h"
#include "printers/printer_kinds.h"
#include "printers/printer_options.h"
#include "printers/report_name.h"

namespace lentar::printers {
namespace {

// The paper of LENTAR_PAPER or the configuration, for a printer that the dialog did not set
// up; nullopt for the printer's own. Throws platform::PrinterError for a paper it does not
// know.
std::optional<backends::win32::GdiPaper> PaperOf(const PrinterRequest& request) {
  if (request.chosen != nullptr)
    return std::nullopt;
  const auto named = request.settings.Find("LENTAR_PAPER", config::kPaper);
  if (!named)
    return std::nullopt;
  const paper::PaperSize size = SizeOfNamedPaper(*named);
  const auto tenths = [](double points) {
    return static_cast<int>(std::lround(points * 254 / 72));
  };
  return backends::win32::GdiPaper{tenths(size.width_points), tenths(size.height_points)};
}

// The pages chosen in the dialog are the agent's to leave out, since the dialog leaves them
// to the program.
constexpr ChosenPages kGdiPages = ChosenPages::kLeftOut;

// The printer `name`, the system's default printer when it is empty. Its documents are named
// after the report; a report waiting in a stopped queue, and with notify = all every report
// sent, is told.
std::unique_ptr<platform::Printer> MakeGdiPrinter(const std::string& name,
                                                  const PrinterRequest& request) {
  const std::string report = ReportName(request.spool_path);
  return std::make_unique<AnnouncingPrinter>(
      WithPagesOfKind(
          kGdiPages, request,
          backends::win32::MakeGdiPrinter(
              name,
              request.chosen != nullptr ? request.chosen->device_mode : std::vector<std::uint8_t>(),
              report, PaperOf(request))),
      request.settings, report);
}

constexpr std::array kKinds{
    kTraceKind,
    PrinterKind{"gdi", PrinterKind::Target::kOptionalName, MakeGdiPrinter, nullptr, kGdiPages},
};

}  // namespace

std::span<const PrinterKind> PrinterKinds() {
  return kKinds;
}

std::unique_ptr<platform::Printer> MakeDefaultPrinter(const PrinterRequest& request) {
  return MakeGdiPrinter("", request);
}

platform::PrinterSheet DefaultPrinterSheet(const PrinterRequest&) {
  throw platform::PrinterError("the system's printers have no preview");
}

}  // namespace lentar::printers
