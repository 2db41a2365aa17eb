// PDF's syntax: the tokens of a file's objects and of its content streams, appended to a
// string as they are made.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "backends/pdf/pdf_number.h"

namespace lentar::backends::pdf {

// Writes tokens at the end of a string that it does not own, with a space before a token
// only where PDF needs one: between two tokens of regular characters ("/Size 12", "12 0 R",
// "0 Tr"), never next to a delimiter ("/Type/Page", "[1 0 R]>>", "(AB)-12.5(C)").
// Whatever the string held before counts: a token after "/F1" is spaced from it as after a
// name. Every call returns the writer, for the next token.
class PdfSyntax {
 public:
  explicit PdfSyntax(std::string& out) : out_(out) {}

  // "/name": `name` is of regular characters only (no blank, delimiter or '#').
  PdfSyntax& Name(std::string_view name) {
    out_ += '/';
    out_ += name;
    return *this;
  }
  PdfSyntax& Integer(std::int64_t value) {
    Separate();
    AppendInteger(out_, value);
    return *this;
  }
  // `value` as AppendNumber writes it, which throws PrinterError for one that no page holds.
  PdfSyntax& Number(double value, int decimals) {
    Separate();
    AppendNumber(out_, value, decimals);
    return *this;
  }
  // The object `number` as the value of an entry or an element: "12 0 R".
  PdfSyntax& Reference(int number);
  // A keyword ("obj", "stream") or an operator of a content stream ("Tf", "re").
  PdfSyntax& Operator(std::string_view name) {
    Separate();
    out_ += name;
    return *this;
  }
  PdfSyntax& BeginDictionary() {
    out_ += "<<";
    return *this;
  }
  PdfSyntax& EndDictionary() {
    out_ += ">>";
    return *this;
  }
  PdfSyntax& BeginArray() {
    out_ += '[';
    return *this;
  }
  PdfSyntax& EndArray() {
    out_ += ']';
    return *this;
  }
  // A string of the last `bytes` (1 to 4) bytes of `value`, the most significant first:
  // "<002A>" for 42 in two bytes.
  PdfSyntax& HexString(std::uint32_t value, int bytes) {
    return BeginHexString().HexBytes(value, bytes).EndHexString();
  }
  // A string in hexadecimal written piece by piece: "<", its bytes, ">".
  PdfSyntax& BeginHexString() {
    out_ += '<';
    return *this;
  }
  // The last `bytes` (1 to 4) bytes of `value`, the most significant first, two
  // hexadecimal digits (in capitals) each.
  PdfSyntax& HexBytes(std::uint32_t value, int bytes) {
    char text[8];
    for (int i = bytes - 1; i >= 0; --i) {
      const std::size_t byte = value & 0xFF;
      text[2 * i] = kHexPairs[2 * byte];
      text[2 * i + 1] = kHexPairs[2 * byte + 1];
      value >>= 8;
    }
    out_.append(text, 2 * static_cast<std::size_t>(bytes));
    return *this;
  }
  PdfSyntax& EndHexString() {
    out_ += '>';
    return *this;
  }
  // A literal string written piece by piece: "(", its bytes, ")".
  PdfSyntax& BeginString() {
    out_ += '(';
    return *this;
  }
  // The byte `byte` of a literal string, as it is but for the parentheses and the backslash,
  // which are escaped, and CR and LF, which a reader would take for the end of a line (and
  // CR LF for one byte) and which are written as escapes.
  PdfSyntax& StringByte(std::uint8_t byte) {
    switch (byte) {
      case '(':
      case ')':
      case '\\':
        out_ += '\\';
        break;
      case '\r':
        out_ += "\\r";
        return *this;
      case '\n':
        out_ += "\\n";
        return *this;
      default:
        break;
    }
    out_ += static_cast<char>(byte);
    return *this;
  }
  PdfSyntax& EndString() {
    out_ += ')';
    return *this;
  }
  // `text` (UTF-8) as a text string, as PdfTextString writes it.
  PdfSyntax& Text(std::string_view text);
  // Tokens written already, such as a matrix's six numbers ("0.12 0 0 -0.12 0 792").
  PdfSyntax& Tokens(std::string_view tokens);
  // The end of a line of a content stream, or of the lines around a stream's data.
  PdfSyntax& NewLine() {
    out_ += '\n';
    return *this;
  }
  // A space where none is needed.
  PdfSyntax& Space() {
    out_ += ' ';
    return *this;
  }

 private:
  // The two hexadecimal digits of every byte, a pair a byte: a glyph's code is written with
  // two lookups rather than four.
  static constexpr std::array<char, 512> kHexPairs = [] {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::array<char, 512> pairs{};
    for (std::size_t byte = 0; byte < 256; ++byte) {
      pairs[2 * byte] = kDigits[byte >> 4];
      pairs[2 * byte + 1] = kDigits[byte & 0xF];
    }
    return pairs;
  }();

  // Before a token that begins with a regular character.
  void Separate() {
    if (!out_.empty() && IsRegular(out_.back()))
      out_ += ' ';
  }
  // Neither white space nor a delimiter.
  static constexpr bool IsRegular(char c) {
    switch (c) {
      case '\0':
      case '\t':
      case '\n':
      case '\f':
      case '\r':
      case ' ':
      case '(':
      case ')':
      case '<':
      case '>':
      case '[':
      case ']':
      case '{':
      case '}':
      case '/':
      case '%':
        return false;
      default:
        return true;
    }
  }

  std::string& out_;
};

}  // namespace lentar::backends::pdf
