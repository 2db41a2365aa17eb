/*
 * Shows each notice as a balloon on one taskbar icon: the first Show makes a hidden window and
 * registers the icon under it, later ones update that icon, and the destructor undoes both.
 */
#include "backends/win32/tray_notices.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <algorithm>
#include <cwchar>

#include "system/win32/text_win32.h"

namespace lentar::backends::win32 {
namespace {

// Together with the window this identifies the icon to the shell, so Show and the destructor must
// pass the same value.
constexpr UINT kIconId = 1;

// `text` in `field`, cut short to fit it with its terminator.
template <std::size_t size>
void CopyInto(wchar_t (&field)[size], const std::string& text) {
  const std::wstring wide = system::Utf8ToWide(text);
  // Counted in wchar_t: in a field of 64, a text of 100 keeps 63 and the terminator lands at index
  // 63.
  const std::size_t length = std::min(wide.size(), size - 1);
  std::wmemcpy(field, wide.data(), length);
  field[length] = L'\0';
}

}  // namespace

TrayNotices::~TrayNotices() {
  // The icon goes first, while the window that identifies it still exists.
  if (added_) {
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = static_cast<HWND>(window_);
    icon.uID = kIconId;
    ::Shell_NotifyIconW(NIM_DELETE, &icon);
  }
  if (window_ != nullptr)
    ::DestroyWindow(static_cast<HWND>(window_));
}

void TrayNotices::Show(const std::string& summary, const std::string& body) {
  if (window_ == nullptr) {
    window_ = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                ::GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr)
      return;
  }
  NOTIFYICONDATAW icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = static_cast<HWND>(window_);
  icon.uID = kIconId;
  icon.uFlags = NIF_ICON | NIF_TIP | NIF_INFO;
  icon.hIcon = ::LoadIconW(nullptr, IDI_INFORMATION);
  CopyInto(icon.szTip, summary);
  CopyInto(icon.szInfoTitle, summary);
  CopyInto(icon.szInfo, body);
  icon.dwInfoFlags = NIIF_INFO;
  // A failed add leaves added_ false, so the next notice tries to add again instead of modifying
  // an icon that isn't there.
  if (!added_)
    added_ = ::Shell_NotifyIconW(NIM_ADD, &icon) != FALSE;
  else
    ::Shell_NotifyIconW(NIM_MODIFY, &icon);
}

}  // namespace lentar::backends::win32
