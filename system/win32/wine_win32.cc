/*
 * Converts file paths between their Windows and POSIX forms through two functions looked up in
 * kernel32 on each call. A null at any stage, from the Wine check to the conversion itself, ends
 * as nullopt.
 */
#include "system/win32/wine_win32.h"

#include <windows.h>

#include "system/win32/text_win32.h"

namespace lentar::system {
namespace {

// Wine's kernel32 exports these only under Wine: they are looked up, so that lentar.exe
// still starts on Windows. Each returns a path from the process's heap.
using UnixFileNameFunction = char* (*)(const wchar_t*);
using DosFileNameFunction = wchar_t* (*)(const char*);

template <typename Function>
Function WineFunction(const char* name) {
  if (!RunningUnderWine())
    return nullptr;
  // GetModuleHandleW takes no reference on the module, so nothing is released afterwards.
  const HMODULE kernel32 = ::GetModuleHandleW(L"kernel32.dll");
  if (kernel32 == nullptr)
    return nullptr;
  // Null when kernel32 lacks the export, so callers test the pointer before calling it.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(kernel32, name)));
}

}  // namespace

bool RunningUnderWine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::optional<std::string> UnixFileName(const std::string& path) {
  const auto convert = WineFunction<UnixFileNameFunction>("wine_get_unix_file_name");
  // The temporary wide string lives until this full expression ends, which covers the call.
  char* unix_path = convert != nullptr ? convert(Utf8ToWide(path).c_str()) : nullptr;
  if (unix_path == nullptr)
    return std::nullopt;
  std::string result(unix_path);
  ::HeapFree(::GetProcessHeap(), 0, unix_path);
  return result;
}

std::optional<std::string> DosFileName(const std::string& path) {
  const auto convert = WineFunction<DosFileNameFunction>("wine_get_dos_file_name");
  wchar_t* dos_path = convert != nullptr ? convert(path.c_str()) : nullptr;
  if (dos_path == nullptr)
    return std::nullopt;
  // Copied into the result before the heap block is freed.
  std::string result = WideToUtf8(dos_path);
  ::HeapFree(::GetProcessHeap(), 0, dos_path);
  return result;
}

}  // namespace lentar::system
