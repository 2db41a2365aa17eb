// Text in a PDF's document information.
#pragma once

#include <string>
#include <string_view>

namespace lentar::backends::pdf {

// `text` as a PDF text string: "(text)" when it is printable ASCII, else UTF-16BE with its
// byte order mark in hexadecimal ("<FEFF...>"). Bytes that are no UTF-8 count as Latin-1.
std::string PdfTextString(std::string_view text);

}  // namespace lentar::backends::pdf
