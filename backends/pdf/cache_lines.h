// The lines of the PDF printer's cache files: words and numbers separated by tabs, each line
// ended by an LF.
#pragma once

#include <charconv>
#include <string_view>

namespace lentar::backends::pdf {

// The next line of `text`, without its LF, taken off it; false at its end. A last line
// without an LF is no line: the file was cut short.
inline bool TakeLine(std::string_view& text, std::string_view& line) {
  const std::size_t end = text.find('\n');
  if (end == std::string_view::npos)
    return false;
  line = text.substr(0, end);
  text.remove_prefix(end + 1);
  return true;
}

// Whether the whole of `text` is a number, which is then put in `value`.
template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// Whether `text` can be a field of a line: it holds no tab and no line's end.
inline bool Printable(std::string_view text) {
  return text.find_first_of("\t\n\r") == std::string_view::npos;
}

}  // namespace lentar::backends::pdf
