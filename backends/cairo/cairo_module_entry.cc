// The functions by which the cairo module hands out its printers (modules/cairo_module.h).
#include <memory>
#include <type_traits>

#include "backends/cairo/cairo_pdf_printer.h"
#include "backends/cairo/png_printer.h"
#include "modules/cairo_module.h"

// C linkage keeps the name unmangled, so that it can be looked up as a plain string. `setup` must
// not be null, and the caller owns the printer returned.
extern "C" __attribute__((visibility("default"))) lentar::platform::Printer* LentarMakePngPrinter(
    const lentar::platform::PageSetup* setup, const char* directory, const char* base_name) {
  return new lentar::backends::cairo::PngPrinter(*setup, directory, base_name);
}

// The sink is owned from the moment it is wrapped, so it is deleted even when the printer's
// constructor throws.
extern "C" __attribute__((visibility("default"))) lentar::platform::Printer*
LentarMakeCairoPdfPrinter(const lentar::platform::PageSetup* setup,
                          lentar::platform::DocumentSink* sink) {
  return new lentar::backends::cairo::CairoPdfPrinter(
      *setup, std::unique_ptr<lentar::platform::DocumentSink>(sink));
}

// The agent calls them through these types.
static_assert(
    std::is_same_v<decltype(&LentarMakePngPrinter), lentar::modules::MakePngPrinterFunction>);
// A lookup by name checks no types; a signature that differs from the declared one stops the build
// here instead.
static_assert(std::is_same_v<decltype(&LentarMakeCairoPdfPrinter),
                             lentar::modules::MakeCairoPdfPrinterFunction>);
