#include "printers/copying_printer.h"

#include <utility>

namespace lentar::printers {

CopyingPrinter::CopyingPrinter(std::unique_ptr<platform::Printer> printer,
                               std::unique_ptr<platform::Printer> copy)
    : ForwardingPrinter(std::move(printer)),
      copy_(std::move(copy)),
      canvas_(ForwardingPrinter::GetCanvas(), &copy_->GetCanvas()) {}

void CopyingPrinter::BeginDoc() {
  copy_->BeginDoc();
  ForwardingPrinter::BeginDoc();
}

void CopyingPrinter::NewPage() {
  if (copy_->Printing())
    copy_->NewPage();
  ForwardingPrinter::NewPage();
}

void CopyingPrinter::EndDoc() {
  // The printer first: a document it does not accept (the PNG printer writes its last page
  // here) leaves the copy open, to be abandoned, so that the archive holds only what was
  // printed.
  ForwardingPrinter::EndDoc();
  if (copy_->Printing())
    copy_->EndDoc();
}

void CopyingPrinter::AbandonDoc() {
  ForwardingPrinter::AbandonDoc();
  if (copy_->Printing())
    copy_->AbandonDoc();
}

void CopyingPrinter::BeginCopy(int number, int copies) {
  copy_->BeginCopy(number, copies);
  ForwardingPrinter::BeginCopy(number, copies);
}

void CopyingPrinter::EndCopy() {
  copy_->EndCopy();
  ForwardingPrinter::EndCopy();
}

void CopyingPrinter::EndJob() {
  ForwardingPrinter::EndJob();
  copy_->EndJob();
}

void CopyingPrinter::SetOrientation(platform::Orientation orientation) {
  copy_->SetOrientation(orientation);
  ForwardingPrinter::SetOrientation(orientation);
}

}  // namespace lentar::printers
