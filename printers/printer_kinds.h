// The kinds of printer that a printer's name gives, KIND:TARGET ("pdf:/srv/reports",
// "cups:office"), in one table for each system the agent is built for.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/printer.h"
#include "platform/printer_dialog.h"
#include "platform/report_preview.h"
#include "printers/printer_settings.h"

namespace lentar::printers {

// What a printer is made for.
struct PrinterRequest {
  const PrinterSettings& settings;
  const std::string& spool_path;
  const platform::PrinterSelection* chosen;  // null when no dialog was shown
};

// Whether the printers of a kind print only the pages chosen in the dialog, and how.
enum class ChosenPages {
  kIgnored,  // every page they are given
  kLeftOut,  // only the chosen: the agent leaves the others out (SelectedPagesPrinter)
};

struct PrinterKind {
  // What follows the kind's name and a colon.
  enum class Target {
    kPath,                  // a file or a directory
    kPathOrStandardOutput,  // a file, or "-" for standard output
    kQueue,                 // a print queue, which the printer dialog opens on
    kOptionalName,          // a printer's name, or nothing for the system's default printer
  };
  using Maker = std::unique_ptr<platform::Printer> (*)(const std::string& target,
                                                       const PrinterRequest& request);
  using SheetMaker = platform::PrinterSheet (*)(const std::string& target,
                                                const PrinterRequest& request);

  std::string_view name;
  Target target;
  // Makes the printer of `target`. Throws platform::PrinterError when it cannot be used.
  Maker make;
  // The sheet that the printer `make` makes prints on, for the preview, or null for a kind
  // that has none. Throws platform::PrinterError as `make` does.
  SheetMaker sheet = nullptr;
  // Whether its printers print only the chosen pages: `make` composes its printer with
  // WithPagesOfKind of this, and the choice gives the sheet its pages by it.
  ChosenPages pages = ChosenPages::kIgnored;
};

// `printer`, of a kind whose printers print the chosen pages as `pages` says, made for
// `request`: wrapped to leave out the pages not chosen where the agent does, the others
// untouched. Throws platform::PrinterError for chosen pages that are none.
std::unique_ptr<platform::Printer> WithPagesOfKind(ChosenPages pages, const PrinterRequest& request,
                                                   std::unique_ptr<platform::Printer> printer);
// `sheet`, of a kind whose printers print the chosen pages as `pages` says, with the pages
// that one copy prints. Throws platform::PrinterError for chosen pages that are none.
platform::PrinterSheet WithPagesOfKind(ChosenPages pages, const PrinterRequest& request,
                                       platform::PrinterSheet sheet);

// The kinds of the system the agent is built for (printer_kinds_posix.cc,
// printer_kinds_win32.cc).
std::span<const PrinterKind> PrinterKinds();

// The system's default printer, for a job that names none. Throws platform::PrinterError when
// there is none.
std::unique_ptr<platform::Printer> MakeDefaultPrinter(const PrinterRequest& request);
// The sheet that the system's default printer prints on, for the preview. Throws
// platform::PrinterError as MakeDefaultPrinter does, and for a system whose printers have no
// preview.
platform::PrinterSheet DefaultPrinterSheet(const PrinterRequest& request);

// The trace printer, every system's: TARGET the file the trace is written into, "-" standard
// output; at LENTAR_DPI on the page of LENTAR_PAGE.
std::unique_ptr<platform::Printer> MakeTracePrinter(const std::string& target,
                                                    const PrinterRequest& request);
// Its sheet: the page without margins, every page printed.
platform::PrinterSheet TraceSheet(const std::string& target, const PrinterRequest& request);
inline constexpr PrinterKind kTraceKind{"trace", PrinterKind::Target::kPathOrStandardOutput,
                                        MakeTracePrinter, TraceSheet};

// A printer's name taken apart: its kind among PrinterKinds and what follows the colon.
struct PrinterName {
  const PrinterKind* kind = nullptr;  // null for a name of no kind, or without the target it needs
  std::string target;
};
PrinterName ParsePrinterName(std::string_view name);

// The message about `name`, which names no printer of a kind: that it is unknown, and for a
// name without a kind, the queue of the system's print service that it may have meant
// ("cups:NAME"?).
std::string UnknownPrinter(std::string_view name);

// The file or directory that a printer of `kind` named by `named` writes into, `target`
// being what follows the kind's name: as a configuration file names it, in full or from the
// home directory ("~/"), whatever the working directory of the program that started the
// agent; a printer named in the environment, on a command line or in the dialog keeps its
// target as it is, from the working directory, but for "~/", the home directory. Throws
// platform::PrinterError for a path of a configuration file that is neither.
std::string TargetOf(const PrinterSettings& settings, const config::Setting& named,
                     const PrinterKind& kind, std::string target);

}  // namespace lentar::printers
