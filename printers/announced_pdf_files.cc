/*
 * Ends the document in the file sink and, while a reason is still held, announces the finished
 * file once and clears the reason.
 */
#include "printers/announced_pdf_files.h"

#include <cstdio>

namespace lentar::printers {

void AnnouncedPdfFiles::EndDocument() {
  files_->EndDocument();
  if (reason_.empty())
    return;
  std::fprintf(stderr, "lentar: no CUPS printer (%s); printed to the PDF file %s\n",
               reason_.c_str(), files_->LastPath().c_str());
  reason_.clear();
  if (announce_)
    announce_(files_->LastPath());
}

}  // namespace lentar::printers
