// A printer that passes everything on to the one it owns, for the tests' printers that
// change one operation of a real one.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/printer.h"

namespace lentar::testing {

class ForwardingPrinter : public platform::Printer {
 public:
  explicit ForwardingPrinter(std::unique_ptr<platform::Printer> printer)
      : printer_(std::move(printer)) {}

  void BeginDoc() override { printer_->BeginDoc(); }
  void EndDoc() override { printer_->EndDoc(); }
  void AbandonDoc() override { printer_->AbandonDoc(); }
  void BeginCopy(int number, int copies) override { printer_->BeginCopy(number, copies); }
  void NewPage() override { printer_->NewPage(); }
  bool Printing() const override { return printer_->Printing(); }
  void SetOrientation(platform::Orientation orientation) override {
    printer_->SetOrientation(orientation);
  }
  std::int32_t PageHeight() const override { return printer_->PageHeight(); }
  platform::Canvas& GetCanvas() override { return printer_->GetCanvas(); }
  void EndCopy() override { printer_->EndCopy(); }
  void EndJob() override { printer_->EndJob(); }
  platform::JobOutcome Outcome() const override { return printer_->Outcome(); }

 private:
  std::unique_ptr<platform::Printer> printer_;
};

}  // namespace lentar::testing
