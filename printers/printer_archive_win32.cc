// Windows keeps no archive (lentar.exe has no PDF printer to make its copies): a job that
// found no printer leaves no line of a journal.
#include "printers/printer_archive.h"

namespace lentar::printers {

void JournalUnprinted(const PrinterRequest&, const std::string&,
                      const platform::PrinterFailure&) noexcept {}

}  // namespace lentar::printers
