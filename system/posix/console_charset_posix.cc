#include "system/console_charset.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <string>

namespace lentar::system {
namespace {

// The user's character-type locale, and a conversion into its character set; none where
// its text is written as it is.
struct ConsoleConversion {
  ConsoleConversion() {
    locale = ::newlocale(LC_CTYPE_MASK, "", nullptr);
    if (locale == nullptr)
      return;
    const std::string charset = ::nl_langinfo_l(CODESET, locale);
    if (charset == "UTF-8" || charset == "ANSI_X3.4-1968")
      return;
    // The transliteration follows the locale of the thread that converts.
    const locale_t previous = ::uselocale(locale);
    iconv_t opened = ::iconv_open((charset + "//TRANSLIT").c_str(), "UTF-8");
    ::uselocale(previous);
    // iconv_open fails with the handle (iconv_t)-1, as its manual names it.
    if (reinterpret_cast<std::intptr_t>(opened) != -1)
      conversion = opened;
  }
  ~ConsoleConversion() {
    if (conversion != nullptr)
      ::iconv_close(conversion);
    if (locale != nullptr)
      ::freelocale(locale);
  }
  ConsoleConversion(const ConsoleConversion&) = delete;
  ConsoleConversion& operator=(const ConsoleConversion&) = delete;

  locale_t locale = nullptr;
  // None where the text is written as it is.
  iconv_t conversion = nullptr;
};

}  // namespace

std::string InConsoleCharset(std::string_view text) {
  static const ConsoleConversion console;
  if (console.conversion == nullptr || text.empty())
    return std::string(text);
  // One conversion, which keeps its state, for every thread that writes (GLib's warnings).
  static std::mutex converting;
  const std::lock_guard lock(converting);
  const locale_t previous = ::uselocale(console.locale);
  ::iconv(console.conversion, nullptr, nullptr, nullptr, nullptr);
  std::string converted;
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char buffer[256];
  while (true) {
    char* out = buffer;
    std::size_t out_left = sizeof buffer;
    const std::size_t result = in_left > 0
                                   ? ::iconv(console.conversion, &in, &in_left, &out, &out_left)
                                   : ::iconv(console.conversion, nullptr, nullptr, &out, &out_left);
    converted.append(buffer, static_cast<std::size_t>(out - buffer));
    if (result == static_cast<std::size_t>(-1) && errno == E2BIG)
      continue;
    if (in_left == 0)
      break;
    if (result == static_cast<std::size_t>(-1)) {
      // A character that the set lacks and has no transliteration for becomes '?'; a byte
      // that begins no UTF-8 character (or a character cut short at the end) is kept.
      const bool character = errno == EILSEQ && (static_cast<unsigned char>(*in) & 0xC0) == 0xC0;
      converted += character ? '?' : *in;
      ++in;
      --in_left;
      while (character && in_left > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80) {
        ++in;
        --in_left;
      }
    }
  }
  ::uselocale(previous);
  return converted;
}

}  // namespace lentar::system
