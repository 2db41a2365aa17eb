#include "backends/win32/win32_printer_dialog.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <objbase.h>
// After objbase.h: the Print dialog's record names the component object model's types.
#include <commdlg.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "backends/win32/gdi_printer.h"
#include "system/win32/text_win32.h"
#include "system/win32/wine_win32.h"

namespace lentar::backends::win32 {
namespace {

// A memory block that the dialog allocated: locked for reading while this lives, then
// freed.
template <typename T>
class DialogBlock {
 public:
  explicit DialogBlock(HGLOBAL block)
      : block_(block), data_(block != nullptr ? static_cast<T*>(::GlobalLock(block)) : nullptr) {}
  ~DialogBlock() {
    if (data_ != nullptr)
      ::GlobalUnlock(block_);
    if (block_ != nullptr)
      ::GlobalFree(block_);
  }
  DialogBlock(const DialogBlock&) = delete;
  DialogBlock& operator=(const DialogBlock&) = delete;

  T* get() const { return data_; }
  T* operator->() const { return data_; }

 private:
  HGLOBAL block_;
  T* data_;
};

// The dialog's names of the printer `printer`, on which it opens: its driver and port are
// left to the dialog.
HGLOBAL PrinterNames(const std::wstring& printer) {
  const std::size_t first = sizeof(DEVNAMES) / sizeof(wchar_t) + 1;
  const std::size_t size = (first + printer.size() + 1) * sizeof(wchar_t);
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (block == nullptr)
    return nullptr;
  auto* names = static_cast<DEVNAMES*>(::GlobalLock(block));
  // The driver and the port are the empty text just before the device's name.
  names->wDriverOffset = static_cast<WORD>(first - 1);
  names->wDeviceOffset = static_cast<WORD>(first);
  names->wOutputOffset = static_cast<WORD>(first - 1);
  std::memcpy(reinterpret_cast<wchar_t*>(names) + first, printer.c_str(),
              (printer.size() + 1) * sizeof(wchar_t));
  ::GlobalUnlock(block);
  return block;
}

// The hidden window that owns the dialog, which needs one; the agent has no window of its
// own.
class OwnerWindow {
 public:
  OwnerWindow()
      : window_(::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr)) {}
  ~OwnerWindow() {
    if (window_ != nullptr)
      ::DestroyWindow(window_);
  }
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;

  HWND get() const { return window_; }

 private:
  HWND window_;
};

// The pages that the dialog lets one choose, as many ranges at most.
constexpr DWORD kMostRanges = 32;
constexpr DWORD kLastPage = 9999;

// `ranges` in CUPS's form, "1-3,5".
std::string PageRanges(const PRINTPAGERANGE* ranges, DWORD count) {
  std::string text;
  for (DWORD i = 0; i < count; ++i) {
    if (!text.empty())
      text += ',';
    text += std::to_string(ranges[i].nFromPage);
    if (ranges[i].nToPage != ranges[i].nFromPage)
      text.append("-").append(std::to_string(ranges[i].nToPage));
  }
  return text;
}

// What the dialog was answered: the printer's names and settings, which it allocated (null
// when it was not confirmed for printing), the copies and the pages chosen (empty for all).
struct DialogAnswer {
  HGLOBAL names = nullptr;
  HGLOBAL mode = nullptr;
  DWORD copies = 1;
  std::string pages;
};

// The system's Print dialog, of any number of page ranges.
DialogAnswer RunPrintDialogEx(HGLOBAL names, DWORD copies) {
  const OwnerWindow owner;
  std::array<PRINTPAGERANGE, kMostRanges> ranges{};
  PRINTDLGEXW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner.get();
  dialog.hDevNames = names;
  dialog.Flags = PD_NOSELECTION | PD_NOCURRENTPAGE;
  dialog.nMaxPageRanges = kMostRanges;
  dialog.lpPageRanges = ranges.data();
  dialog.nMinPage = 1;
  dialog.nMaxPage = kLastPage;
  dialog.nCopies = copies;
  dialog.nStartPage = START_PAGE_GENERAL;
  const HRESULT result = ::PrintDlgExW(&dialog);
  DialogAnswer answer{dialog.hDevNames, dialog.hDevMode, dialog.nCopies, ""};
  // Cancelled, set up without printing, or the dialog could not be run (no desktop).
  if (result != S_OK || dialog.dwResultAction != PD_RESULT_PRINT) {
    ::GlobalFree(answer.names);
    ::GlobalFree(answer.mode);
    return {};
  }
  if ((dialog.Flags & PD_PAGENUMS) != 0)
    answer.pages = PageRanges(ranges.data(), dialog.nPageRanges);
  return answer;
}

// The same dialog with one range of pages, for Wine, whose Print dialog of page ranges is
// this one, but which gives none of the pages chosen in it back.
DialogAnswer RunPrintDialog(HGLOBAL names, DWORD copies) {
  PRINTDLGW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hDevNames = names;
  dialog.Flags = PD_NOSELECTION | PD_NOCURRENTPAGE;
  dialog.nFromPage = 1;
  dialog.nToPage = static_cast<WORD>(kLastPage);
  dialog.nMinPage = 1;
  dialog.nMaxPage = static_cast<WORD>(kLastPage);
  dialog.nCopies = static_cast<WORD>(std::min<DWORD>(copies, 0xFFFF));
  const BOOL confirmed = ::PrintDlgW(&dialog);
  DialogAnswer answer{dialog.hDevNames, dialog.hDevMode, dialog.nCopies, ""};
  // Cancelled, or the dialog could not be run (no desktop).
  if (!confirmed) {
    ::GlobalFree(answer.names);
    ::GlobalFree(answer.mode);
    return {};
  }
  if ((dialog.Flags & PD_PAGENUMS) != 0) {
    const PRINTPAGERANGE range{dialog.nFromPage, dialog.nToPage};
    answer.pages = PageRanges(&range, 1);
  }
  return answer;
}

}  // namespace

std::optional<platform::PrinterSelection> Win32PrinterDialog::Execute(
    std::int32_t copies, const platform::PreviewOffer&) {
  // The dialog opens with a printer: without the default one there is nothing to choose
  // from, which is the printer's failure, not the user's choice.
  const std::string named = printer_();
  const std::wstring printer = named.empty() ? DefaultPrinterName() : system::Utf8ToWide(named);
  const DWORD header_copies = static_cast<DWORD>(copies < 1 ? 1 : copies);
  const DialogAnswer answer = system::RunningUnderWine()
                                  ? RunPrintDialog(PrinterNames(printer), header_copies)
                                  : RunPrintDialogEx(PrinterNames(printer), header_copies);
  const DialogBlock<DEVNAMES> names(answer.names);
  const DialogBlock<DEVMODEW> mode(answer.mode);
  // Nothing is printed on a printer the user did not choose.
  if (names.get() == nullptr || mode.get() == nullptr)
    return std::nullopt;

  platform::PrinterSelection selection;
  const auto* strings = reinterpret_cast<const wchar_t*>(names.get());
  selection.printer = "gdi:" + system::WideToUtf8(strings + names->wDeviceOffset);
  // The agent prints the copies itself, as many documents: the driver prints each once.
  mode->dmCopies = 1;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(mode.get());
  selection.device_mode.assign(bytes, bytes + mode->dmSize + mode->dmDriverExtra);
  const bool landscape =
      (mode->dmFields & DM_ORIENTATION) != 0 && mode->dmOrientation == DMORIENT_LANDSCAPE;
  selection.orientation =
      landscape ? platform::Orientation::kLandscape : platform::Orientation::kPortrait;
  selection.copies = static_cast<std::int32_t>(answer.copies < 1 ? 1 : answer.copies);
  if (!answer.pages.empty())
    selection.job_options.emplace_back("page-ranges", answer.pages);
  return selection;
}

}  // namespace lentar::backends::win32
