// The printers of the system the agent is built for, besides the trace printer that every
// build has: one implementation file per system.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/printer_choice.h"
#include "platform/printer.h"
#include "platform/printer_dialog.h"

namespace lentar {

struct PrinterRequest {
  const PrinterSettings& settings;
  const std::string& spool_path;
  const platform::PrinterSelection* chosen;  // null when no dialog was shown
};

// The printer that `kind`:`target` names among the system's own kinds, or nullptr when
// `kind` is none of them. Throws platform::PrinterError when it cannot be used.
std::unique_ptr<platform::Printer> MakeSystemPrinter(std::string_view kind,
                                                     const std::string& target,
                                                     const PrinterRequest& request);

// The system's default printer. Throws platform::PrinterError when there is none.
std::unique_ptr<platform::Printer> MakeDefaultPrinter(const PrinterRequest& request);

}  // namespace lentar
