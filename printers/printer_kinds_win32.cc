// The printers of Windows: the system's printers through GDI.
#include <array>
#include <cstdint>
#include <vector>

#include "backends/win32/gdi_printer.h"
#include "printers/printer_kinds.h"

namespace lentar::printers {
namespace {

// The printer `name`, the system's default printer when it is empty.
std::unique_ptr<platform::Printer> MakeGdiPrinter(const std::string& name,
                                                  const PrinterRequest& request) {
  return backends::win32::MakeGdiPrinter(
      name, request.chosen != nullptr ? request.chosen->device_mode : std::vector<std::uint8_t>());
}

constexpr std::array kKinds{
    kTraceKind,
    PrinterKind{"gdi", PrinterKind::Target::kOptionalName, MakeGdiPrinter},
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
