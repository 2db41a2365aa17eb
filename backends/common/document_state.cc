/*
 * Keeps one flag for the open document; a call that does not suit it throws before anything
 * changes.
 */
#include "backends/common/document_state.h"

namespace lentar::backends::common {

void RequirePrinting(bool printing) {
  if (!printing)
    throw platform::PrinterError("Printer is not currently printing");
}

void DocumentState::Begin() {
  if (printing_)
    throw platform::PrinterError("Printing in progress");
  printing_ = true;
}

void DocumentState::End() {
  RequirePrinting();
  printing_ = false;
}

void DocumentState::SetOrientation(platform::Orientation orientation) {
  // Paper size and page height are computed from the orientation on each call, so it must hold for
  // a whole document.
  if (printing_)
    throw platform::PrinterError("Cannot change the orientation while printing");
  orientation_ = orientation;
}

}  // namespace lentar::backends::common
