// The printer setup dialog where no display is available: it cannot be shown, which counts
// as cancelled, so that nothing is printed on a printer the user did not choose. Nor can the
// preview, which the job then goes without.
#pragma once

#include <cstdint>

#include "platform/printer_dialog.h"

namespace lentar::backends::console {

class HeadlessPrinterDialog final : public platform::PrinterDialog {
 public:
  std::optional<platform::PrinterSelection> Execute(std::int32_t,
                                                    const platform::PreviewOffer&) override {
    return std::nullopt;
  }
};

}  // namespace lentar::backends::console
