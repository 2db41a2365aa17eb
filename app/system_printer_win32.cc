// The printers of Windows: the system's printers through GDI.
#include <cstdint>
#include <vector>

#include "app/system_printer.h"
#include "backends/win32/gdi_printer.h"

namespace lentar {
namespace {

std::unique_ptr<platform::Printer> GdiPrinter(const std::string& name,
                                              const PrinterRequest& request) {
  return platform::MakeGdiPrinter(
      name, request.chosen != nullptr ? request.chosen->device_mode : std::vector<std::uint8_t>());
}

}  // namespace

std::unique_ptr<platform::Printer> MakeSystemPrinter(std::string_view kind,
                                                     const std::string& target,
                                                     const PrinterRequest& request) {
  if (kind == "gdi")
    return GdiPrinter(target, request);  // an empty name is the default printer
  return nullptr;
}

std::unique_ptr<platform::Printer> MakeDefaultPrinter(const PrinterRequest& request) {
  return GdiPrinter("", request);
}

}  // namespace lentar
