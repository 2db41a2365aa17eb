/*
 * Appends references, text strings and finished tokens; a text string opens with '(' or '<', both
 * delimiters, and so is never spaced.
 */
#include "backends/pdf/pdf_syntax.h"

#include "backends/pdf/pdf_text_string.h"

namespace lentar::backends::pdf {

PdfSyntax& PdfSyntax::Reference(int number) {
  Separate();
  AppendInteger(out_, number);
  // Every object of the file is of generation 0.
  out_ += " 0 R";
  return *this;
}

PdfSyntax& PdfSyntax::Text(std::string_view text) {
  out_ += PdfTextString(text);
  return *this;
}

PdfSyntax& PdfSyntax::Tokens(std::string_view tokens) {
  // front() below needs at least one character.
  if (tokens.empty())
    return *this;
  if (IsRegular(tokens.front()))
    Separate();
  out_ += tokens;
  return *this;
}

}  // namespace lentar::backends::pdf
