#include "backends/win32/win32_printer_dialog.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <commdlg.h>

#include <cstdint>

#include "backends/win32/gdi_printer.h"
#include "system/win32/text_win32.h"

namespace lentar::backends::win32 {
namespace {

// A memory block that the dialog allocated: locked for reading while this lives, then
// freed.
template <typename T>
class DialogBlock {
 public:
  explicit DialogBlock(HGLOBAL block)
      : block_(block),
        data_(block != nullptr ? static_cast<const T*>(::GlobalLock(block)) : nullptr) {}
  ~DialogBlock() {
    if (data_ != nullptr)
      ::GlobalUnlock(block_);
    if (block_ != nullptr)
      ::GlobalFree(block_);
  }
  DialogBlock(const DialogBlock&) = delete;
  DialogBlock& operator=(const DialogBlock&) = delete;

  const T* get() const { return data_; }
  const T* operator->() const { return data_; }

 private:
  HGLOBAL block_;
  const T* data_;
};

}  // namespace

std::optional<platform::PrinterSelection> Win32PrinterDialog::Execute(
    std::int32_t, const platform::PreviewOffer&) {
  // The dialog opens with the default printer: without one there is nothing to set up, which
  // is the printer's failure, not the user's choice.
  DefaultPrinterName();
  PRINTDLGW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.Flags = PD_PRINTSETUP;
  const BOOL confirmed = ::PrintDlgW(&dialog);
  const DialogBlock<DEVNAMES> names(dialog.hDevNames);
  const DialogBlock<DEVMODEW> mode(dialog.hDevMode);
  // Cancelled, or the dialog could not be run (no printer, no desktop): either way nothing
  // is printed on a printer the user did not choose.
  if (!confirmed || names.get() == nullptr || mode.get() == nullptr)
    return std::nullopt;

  platform::PrinterSelection selection;
  const auto* strings = reinterpret_cast<const wchar_t*>(names.get());
  selection.printer = "gdi:" + system::WideToUtf8(strings + names->wDeviceOffset);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(mode.get());
  selection.device_mode.assign(bytes, bytes + mode->dmSize + mode->dmDriverExtra);
  const bool landscape =
      (mode->dmFields & DM_ORIENTATION) != 0 && mode->dmOrientation == DMORIENT_LANDSCAPE;
  selection.orientation =
      landscape ? platform::Orientation::kLandscape : platform::Orientation::kPortrait;
  return selection;
}

}  // namespace lentar::backends::win32
