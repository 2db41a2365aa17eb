#include "printers/copying_printer.h"

#include <utility>

namespace lentar::printers {

CopyingPrinter::CopyingPrinter(std::unique_ptr<platform::Printer> printer,
                               std::unique_ptr<platform::Printer> copy)
    : printer_(std::move(printer)),
      copy_(std::move(copy)),
      canvas_(printer_->GetCanvas(), &copy_->GetCanvas()) {}

void CopyingPrinter::BeginDoc() {
  copy_->BeginDoc();
  printer_->BeginDoc();
}

void CopyingPrinter::NewPage() {
  if (copy_->Printing())
    copy_->NewPage();
  printer_->NewPage();
}

void CopyingPrinter::EndDoc() {
  // The printer first: a document it does not accept (the PNG printer writes its last page
  // here) leaves the copy open, to be abandoned, so that the archive holds only what was
  // printed.
  printer_->EndDoc();
  if (copy_->Printing())
    copy_->EndDoc();
}

void CopyingPrinter::AbandonDoc() {
  printer_->AbandonDoc();
  if (copy_->Printing())
    copy_->AbandonDoc();
}

void CopyingPrinter::BeginCopy(int number, int copies) {
  copy_->BeginCopy(number, copies);
  printer_->BeginCopy(number, copies);
}

void CopyingPrinter::EndCopy() {
  copy_->EndCopy();
  printer_->EndCopy();
}

void CopyingPrinter::EndJob() {
  printer_->EndJob();
  copy_->EndJob();
}

void CopyingPrinter::SetOrientation(platform::Orientation orientation) {
  copy_->SetOrientation(orientation);
  printer_->SetOrientation(orientation);
}

}  // namespace lentar::printers
