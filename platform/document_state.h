// Whether a printer has a document open, and the orientation of its documents: the state
// that every printer keeps, with the checks of the printer object and their messages.
#pragma once

#include "platform/printer.h"

namespace lentar::platform {

// PrinterError when `printing` is false: drawing and page breaks need an open document.
void RequirePrinting(bool printing);

class DocumentState {
 public:
  bool printing() const { return printing_; }
  Orientation orientation() const { return orientation_; }
  bool landscape() const { return orientation_ == Orientation::kLandscape; }

  // A document begins. PrinterError when one is open already.
  void Begin();
  // A document begins, made by `open`; when that throws, no document is open.
  template <typename Open>
  void Begin(Open&& open) {
    Begin();
    try {
      open();
    } catch (...) {
      Abandon();
      throw;
    }
  }
  // The open document ends. PrinterError when none is open.
  void End();
  // The open document, if any, is given up after a failure.
  void Abandon() noexcept { printing_ = false; }
  void RequirePrinting() const { platform::RequirePrinting(printing_); }
  // For the documents begun afterwards. PrinterError while a document is open.
  void SetOrientation(Orientation orientation);

 private:
  bool printing_ = false;
  Orientation orientation_ = Orientation::kPortrait;
};

}  // namespace lentar::platform
