/*
 * Keeps a document's printing flag and its orientation; Begin and SetOrientation test the flag
 * before they assign, so a call refused while printing changes neither.
 */
#include "platform/document_state.h"

namespace lentar::platform {

void RequirePrinting(bool printing) {
  if (!printing)
    throw PrinterError("Printer is not currently printing");
}

void DocumentState::Begin() {
  if (printing_)
    throw PrinterError("Printing in progress");
  printing_ = true;
}

void DocumentState::End() {
  RequirePrinting();
  printing_ = false;
}

void DocumentState::SetOrientation(Orientation orientation) {
  if (printing_)
    throw PrinterError("Cannot change the orientation while printing");
  orientation_ = orientation;
}

}  // namespace lentar::platform
