#include "printers/printer_archive.h"

namespace lentar::printers {

// lentar.exe keeps no archive: a job that found no printer has no line to leave.
void JournalUnprinted(const PrinterRequest&, const std::string&,
                      const platform::PrinterFailure&) noexcept {}

}  // namespace lentar::printers
