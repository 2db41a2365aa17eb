/*
 * Turns a printer's name into an entry of the system's table of kinds and a usable target.
 * ParsePrinterName comes first, since TargetOf needs the kind to know whether the target is a
 * path; UnknownPrinter words the error when no kind matched. The two WithPagesOfKind apply one
 * page rule to a printer and to its preview sheet, so that both agree.
 */
#include "printers/printer_kinds.h"

#include "backends/trace/trace_printer.h"
#include "printers/printer_options.h"
#include "printers/printer_sheet.h"
#include "printers/selected_pages_printer.h"

namespace lentar::printers {

std::unique_ptr<platform::Printer> MakeTracePrinter(const std::string& target,
                                                    const PrinterRequest& request) {
  return std::make_unique<backends::trace::TracePrinter>(target,
                                                         TraceDeviceFrom(request.settings.lookup));
}

platform::PrinterSheet TraceSheet(const std::string& target, const PrinterRequest& request) {
  const backends::trace::TraceDevice device = TraceDeviceFrom(request.settings.lookup);
  platform::PageSetup setup;
  setup.dpi = device.dpi;
  // Pixels to points, 72 to the inch: 4960 pixels at 600 dpi are 595.2 points.
  setup.width_points = device.width * 72.0 / device.dpi;
  setup.height_points = device.height * 72.0 / device.dpi;
  setup.left_points = setup.top_points = setup.right_points = setup.bottom_points = 0;
  platform::PrinterSheet sheet = SheetOf(request, setup, target);
  // The trace printer's page is whole pixels, which the points only come near.
  sheet.printable_width = device.width;
  sheet.printable_height = device.height;
  return sheet;
}

std::unique_ptr<platform::Printer> WithPagesOfKind(ChosenPages pages, const PrinterRequest& request,
                                                   std::unique_ptr<platform::Printer> printer) {
  if (pages != ChosenPages::kLeftOut)
    return printer;
  return WithChosenPages(request.chosen, std::move(printer));
}

platform::PrinterSheet WithPagesOfKind(ChosenPages pages, const PrinterRequest& request,
                                       platform::PrinterSheet sheet) {
  // A kind that ignores the choice prints every page, so its sheet keeps the pages it came with.
  if (pages != ChosenPages::kIgnored)
    sheet.pages = ChosenPageRanges(request.chosen).value_or(PageRanges());
  return sheet;
}

std::string TargetOf(const PrinterSettings& settings, const config::Setting& named,
                     const PrinterKind& kind, std::string target) {
  // Without the exception for "-", a configuration's "trace:-" would be refused below as a
  // relative path.
  const bool path = kind.target == PrinterKind::Target::kPath ||
                    (kind.target == PrinterKind::Target::kPathOrStandardOutput && target != "-");
  if (!path)
    return target;
  // A printer named on the command line or in the environment may be relative to the
  // working directory; "~/" is the home directory wherever a printer is named.
  if (named.origin.empty())
    return target.starts_with("~/") ? settings.PathOf({target, ""}) : target;
  if (!target.starts_with('/') && !target.starts_with("~/"))
    throw platform::PrinterError(
        named.Described("the printer \"" + named.value + "\" names no absolute path"));
  return settings.PathOf({target, named.origin});
}

PrinterName ParsePrinterName(std::string_view name) {
  // Only the first colon separates, so "pdf:/srv/a:b" has the target "/srv/a:b". Without a colon
  // the whole name is the kind and the target stays empty, which only a kOptionalName kind
  // accepts.
  const auto colon = name.find(':');
  const std::string_view kind_name = name.substr(0, colon);
  PrinterName parsed;
  if (colon != std::string_view::npos)
    parsed.target = name.substr(colon + 1);
  // `kind` has to be a reference: its address is returned, and stays valid because the table is a
  // constant at namespace scope.
  for (const PrinterKind& kind : PrinterKinds()) {
    if (kind.name == kind_name &&
        (!parsed.target.empty() || kind.target == PrinterKind::Target::kOptionalName))
      parsed.kind = &kind;
  }
  return parsed;
}

std::string UnknownPrinter(std::string_view name) {
  std::string message = "unknown printer \"" + std::string(name) + "\"";
  // A name with a colon already gave a kind, so putting another in front, as in "cups:foo:bar",
  // would mislead.
  if (name.empty() || name.find(':') != std::string_view::npos)
    return message;
  for (const PrinterKind& kind : PrinterKinds()) {
    if (kind.target == PrinterKind::Target::kQueue ||
        kind.target == PrinterKind::Target::kOptionalName) {
      return message + " (\"" + std::string(kind.name) + ":" + std::string(name) + "\"?)";
    }
  }
  return message;
}

}  // namespace lentar::printers
