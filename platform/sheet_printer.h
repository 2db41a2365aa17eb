// The part that the printers which lay out their own sheets (PDF, PNG) share: the paper, the
// document state and the printable height that follows from both.
#pragma once

#include <cstdint>

#include "platform/document_state.h"
#include "platform/page_setup.h"
#include "platform/paper_layout.h"
#include "platform/printer.h"

namespace lentar::platform {

class SheetPrinter : public Printer {
 public:
  explicit SheetPrinter(PageSetup setup) : setup_(setup) {}

  bool Printing() const final { return document_.printing(); }
  void SetOrientation(Orientation orientation) final { document_.SetOrientation(orientation); }
  std::int32_t PageHeight() const final { return PrintableHeight(setup_, document_.orientation()); }

 protected:
  const PageSetup& setup() const { return setup_; }
  DocumentState& document() { return document_; }
  // The sheet of the current orientation.
  PaperLayout Paper() const { return LayOutPaper(setup_, document_.orientation()); }

 private:
  PageSetup setup_;
  DocumentState document_;
};

}  // namespace lentar::platform
