#include "backends/win32/message_box_notifier.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "system/win32/text_win32.h"

namespace lentar::backends::win32 {
namespace {

// The room left for each button of a window manager's title bar, in pixels.
constexpr int kManagersButton = 32;

// The hook of the box being shown on this thread.
thread_local HHOOK box_hook = nullptr;

// The width of `box`'s caption in the caption font, with room for the title bar's buttons
// (a box has only its close button; room is left for three, as other styles of title bar
// show), its icon and the frame. Under a window manager the title bar is the manager's, in
// a type that may be half as large again and with buttons of its own size: room is left
// for both.
int CaptionWidth(HWND box) {
  const int length = ::GetWindowTextLengthW(box);
  std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
  ::GetWindowTextW(box, caption.data(), length + 1);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
    return 0;
  HFONT font = ::CreateFontIndirectW(&metrics.lfCaptionFont);
  HDC context = ::GetDC(box);
  HGDIOBJ previous = ::SelectObject(context, font);
  SIZE size{};
  ::GetTextExtentPoint32W(context, caption.c_str(), length, &size);
  ::SelectObject(context, previous);
  ::ReleaseDC(box, context);
  ::DeleteObject(font);
  return size.cx * 3 / 2 + 3 * std::max(::GetSystemMetrics(SM_CXSIZE), kManagersButton) +
         ::GetSystemMetrics(SM_CXSMICON) + 4 * ::GetSystemMetrics(SM_CXFRAME);
}

// Puts the button `child` of a box in the middle of the box's width.
BOOL CALLBACK CentreButton(HWND child, LPARAM) {
  wchar_t name[16];
  if (::GetClassNameW(child, name, 16) > 0 && ::lstrcmpiW(name, L"Button") == 0) {
    HWND box = ::GetParent(child);
    RECT area;
    ::GetClientRect(box, &area);
    RECT place;
    ::GetWindowRect(child, &place);
    ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&place), 2);
    const int width = place.right - place.left;
    ::SetWindowPos(child, nullptr, (area.right - width) / 2, place.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return TRUE;
}

// Makes the box `box`, laid out and placed, at least as wide as its caption needs, within
// the screen, still centred where it was, its button in its middle.
void WidenToCaption(HWND box) {
  RECT window;
  ::GetWindowRect(box, &window);
  const int width = window.right - window.left;
  const int needed = std::min(CaptionWidth(box), ::GetSystemMetrics(SM_CXSCREEN));
  if (needed <= width)
    return;
  const int grow = needed - width;
  ::SetWindowPos(box, nullptr, std::max(0L, window.left - grow / 2), window.top, needed,
                 window.bottom - window.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ::EnumChildWindows(box, CentreButton, 0);
}

// The window procedure of the box being shown, which the box's own lays out.
thread_local WNDPROC box_procedure = nullptr;

LRESULT CALLBACK BoxProcedure(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
  const LRESULT result = ::CallWindowProcW(box_procedure, box, message, wparam, lparam);
  // The box has laid out its text and its button, for its own width.
  if (message == WM_INITDIALOG)
    WidenToCaption(box);
  return result;
}

LRESULT CALLBACK OnBoxEvent(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_CREATEWND) {
    HWND box = reinterpret_cast<HWND>(wparam);
    wchar_t name[16];
    if (::GetClassNameW(box, name, 16) > 0 && ::lstrcmpW(name, L"#32770") == 0) {
      box_procedure = reinterpret_cast<WNDPROC>(
          ::SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BoxProcedure)));
    }
  }
  return ::CallNextHookEx(box_hook, code, wparam, lparam);
}

// The hook on this thread while a box is shown.
class BoxHook {
 public:
  BoxHook() { box_hook = ::SetWindowsHookExW(WH_CBT, OnBoxEvent, nullptr, ::GetCurrentThreadId()); }
  ~BoxHook() {
    if (box_hook != nullptr)
      ::UnhookWindowsHookEx(box_hook);
    box_hook = nullptr;
  }
  BoxHook(const BoxHook&) = delete;
  BoxHook& operator=(const BoxHook&) = delete;
};

// Shows the box with `icon` (0 for none); false when it could not be shown.
bool ShowBox(std::string_view caption, std::string_view text, unsigned int icon) {
  // A short text makes a narrow box, whose title bar would cut its caption short.
  const BoxHook hook;
  // The agent has no window of its own: the box is brought to the foreground so that it
  // does not open unseen behind the host's window.
  const int answer =
      ::MessageBoxW(nullptr, system::Utf8ToWide(text).c_str(), system::Utf8ToWide(caption).c_str(),
                    MB_OK | MB_SETFOREGROUND | icon);
  // A box with only "OK" answers IDOK however it is closed; anything else means it was
  // never shown.
  return answer == IDOK;
}

}  // namespace

void MessageBoxNotifier::ShowMessage(std::string_view caption, std::string_view text) {
  if (!ShowBox(caption, text, 0))
    without_display_.ShowMessage(caption, text);
}

void MessageBoxNotifier::ShowError(std::string_view caption, std::string_view explanation,
                                   std::string_view reason) {
  if (!ShowBox(caption, platform::ErrorText(explanation, reason), MB_ICONERROR))
    without_display_.ShowError(caption, explanation, reason);
}

}  // namespace lentar::backends::win32
