/*
 * Recognises Wine by an export of the loaded ntdll, which is looked up but not called.
 */
#include "system/win32/wine_win32.h"

#include <windows.h>

namespace lentar::system {

bool RunningUnderWine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace lentar::system
