/*
 * Converts between UTF-8 and UTF-16 in two passes, one that measures and one that fills a string
 * of that size; SystemErrorText fetches a message as UTF-16 and returns it through the same
 * conversion.
 */
#include "system/win32/text_win32.h"

#include <windows.h>

#include <charconv>

namespace lentar::system {

std::wstring Utf8ToWide(std::string_view text) {
  // The API treats a source length of 0 as an error, so empty text is answered here.
  if (text.empty())
    return {};
  const int size = static_cast<int>(text.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string WideToUtf8(std::wstring_view text) {
  if (text.empty())
    return {};
  const int size = static_cast<int>(text.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::string SystemErrorText(unsigned long error) {
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // Without a message the length is 0, so the view is empty and the number is used below.
  std::wstring_view text(buffer, length);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
    text.remove_suffix(1);
  std::string result = WideToUtf8(text);
  ::LocalFree(buffer);
  if (result.empty()) {
    // A 32-bit unsigned long has at most ten digits, so to_chars cannot run out of room.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, error).ptr;
    result = "system error " + std::string(digits, end);
  }
  return result;
}

}  // namespace lentar::system
