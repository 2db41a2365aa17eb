// A printer that wraps another: it passes every call on to the printer it owns, so that a
// wrapping printer overrides only what it changes and calls on to the wrapped one from there.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/printer.h"

namespace lentar::platform {

class ForwardingPrinter : public Printer {
 public:
  explicit ForwardingPrinter(std::unique_ptr<Printer> printer) : printer_(std::move(printer)) {}

  void BeginDoc() override { printer_->BeginDoc(); }
  void EndDoc() override { printer_->EndDoc(); }
  void AbandonDoc() override { printer_->AbandonDoc(); }
  void NewPage() override { printer_->NewPage(); }
  bool Printing() const override { return printer_->Printing(); }
  void SetOrientation(Orientation orientation) override { printer_->SetOrientation(orientation); }
  std::int32_t PageHeight() const override { return printer_->PageHeight(); }
  Canvas& GetCanvas() override { return printer_->GetCanvas(); }
  void BeginCopy(int number, int copies) override { printer_->BeginCopy(number, copies); }
  void EndCopy() override { printer_->EndCopy(); }
  void EndJob() override { printer_->EndJob(); }
  JobOutcome Outcome() const override { return printer_->Outcome(); }

 protected:
  // The wrapped printer.
  Printer& printer() const { return *printer_; }

 private:
  std::unique_ptr<Printer> printer_;
};

}  // namespace lentar::platform
