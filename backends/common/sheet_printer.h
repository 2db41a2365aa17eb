// The part that the printers which lay out their own sheets (PDF, PNG) share: the paper, the
// document state and the printable height that follows from both.
#pragma once

#include <cstdint>

#include "backends/common/paper_layout.h"
#include "platform/document_state.h"
#include "platform/page_setup.h"
#include "platform/printer.h"

namespace lentar::backends::common {

class SheetPrinter : public platform::Printer {
 public:
  explicit SheetPrinter(platform::PageSetup setup) : setup_(setup) {}

  bool Printing() const final { return document_.printing(); }
  void SetOrientation(platform::Orientation orientation) final {
    document_.SetOrientation(orientation);
  }
  std::int32_t PageHeight() const final { return PrintableHeight(setup_, document_.orientation()); }

 protected:
  const platform::PageSetup& setup() const { return setup_; }
  platform::DocumentState& document() { return document_; }
  // The sheet of the current orientation.
  PaperLayout Paper() const { return LayOutPaper(setup_, document_.orientation()); }

 private:
  platform::PageSetup setup_;
  platform::DocumentState document_;
};

}  // namespace lentar::backends::common
