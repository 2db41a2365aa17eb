// The printers of the system, drawn on through GDI and printed by the system's spooler.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/printer.h"

namespace lentar::backends::win32 {

// A sheet's portrait size, in tenths of a millimetre, as the device mode gives it.
struct GdiPaper {
  int width = 0;
  int height = 0;
};

// The printer called `name` (UTF-8), the system's default printer when `name` is empty,
// with the driver settings `device_mode` (a device mode of that printer, as the printer
// setup dialog gives it), the printer's own defaults on `paper` (where given) when it is
// empty. Every document is a
// print job of its own, named `document_name`; once the job ends, the spooler's jobs are
// followed (common::FollowSpooledJobs), and the outcome names the printer as its queue.
// Throws PrinterError when there is no such printer, or no default printer. Under Wine, text of a
// given width and the hatches are drawn in forms that its PostScript driver renders right
// (docs/wine.md).
std::unique_ptr<platform::Printer> MakeGdiPrinter(const std::string& name,
                                                  std::vector<std::uint8_t> device_mode,
                                                  const std::string& document_name,
                                                  std::optional<GdiPaper> paper = {});

// The name of the system's default printer. Throws PrinterError when there is none (no
// printer is installed, or none is the default).
std::wstring DefaultPrinterName();

}  // namespace lentar::backends::win32
