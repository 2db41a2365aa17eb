/*
 * Builds each trace line piece by piece in line_, which Write ends, hands to the stream and
 * empties, so every operation must finish its line before another starts. document_ holds the
 * orientation and whether a document is open, and the page and drawing operations ask it before
 * they touch line_. The font calls write nothing themselves: they leave a state that TextOut adds
 * to its line. Stream errors come to light when EndDoc flushes.
 */
#include "backends/trace/trace_printer.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "system/system_file_io.h"

namespace lentar::backends::trace {
namespace {

const char* ColourName(platform::Colour colour) {
  return colour == platform::Colour::kBlack ? "black" : "none";
}

const char* BrushStyleName(platform::BrushStyle style) {
  switch (style) {
    case platform::BrushStyle::kSolid:
      return "solid";
    case platform::BrushStyle::kClear:
      return "clear";
    case platform::BrushStyle::kBDiagonal:
      return "bdiagonal";
    case platform::BrushStyle::kCross:
      return "cross";
    case platform::BrushStyle::kDiagCross:
      return "diagcross";
  }
  // A style without a case above is traced as clear.
  return "clear";
}

void AppendNumber(std::string& line, std::int64_t value) {
  // The longest value, -9223372036854775808, takes 20 characters, so to_chars has room for any.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  line.append(digits, result.ptr);
}

// Appends `values`, separated by `separator`.
template <typename... Values>
void AppendJoined(std::string& line, char separator, std::int64_t first, Values... values) {
  AppendNumber(line, first);
  ((line += separator, AppendNumber(line, values)), ...);
}

// Halves go to the even neighbour, as everywhere in the device's arithmetic.
std::int64_t RoundEven(double value) {
  // nearbyint follows the current rounding mode, by default to nearest with ties to even: 2.5
  // gives 2 and 3.5 gives 4.
  return static_cast<std::int64_t>(std::nearbyint(value));
}

}  // namespace

TracePrinter::TracePrinter(const std::string& path, TraceDevice device)
    : device_(device), path_(path) {
  if (path == "-") {
    // owns_out_ stays false here, so the destructor flushes standard output but does not close it.
    out_ = stdout;
    path_ = "standard output";
  } else {
    out_ = system::CreateOutputFile(path);
    if (out_ == nullptr) {
      throw platform::PrinterError("cannot write the trace file " + path + ": " +
                                   std::strerror(errno));
    }
    owns_out_ = true;
  }
  line_.reserve(128);
}

TracePrinter::TracePrinter(std::FILE* out, TraceDevice device)
    : device_(device), out_(out), path_("the trace stream") {}

TracePrinter::~TracePrinter() {
  if (owns_out_) {
    std::fclose(out_);
  } else {
    std::fflush(out_);
  }
}

void TracePrinter::Write() {
  line_ += '\n';
  std::fwrite(line_.data(), 1, line_.size(), out_);
  line_.clear();
}

void TracePrinter::Flush() {
  // The stream's error flag stays set after a failed fwrite, so a line lost in Write is reported
  // here even when this flush itself succeeds.
  if (std::fflush(out_) != 0 || std::ferror(out_)) {
    throw platform::PrinterError("cannot write the trace to " + path_);
  }
}

void TracePrinter::BeginDoc() {
  document_.Begin();
  const bool landscape = document_.landscape();
  line_ += landscape ? "begin landscape " : "begin portrait ";
  // Landscape swaps the sides: the default device gives 4961x7016 in portrait and 7016x4961 in
  // landscape.
  AppendJoined(line_, 'x', landscape ? device_.height : device_.width,
               landscape ? device_.width : device_.height);
  line_ += " dpi=";
  AppendNumber(line_, device_.dpi);
  Write();
}

void TracePrinter::EndDoc() {
  document_.End();
  line_ += "end";
  Write();
  Flush();
}

void TracePrinter::NewPage() {
  document_.RequirePrinting();
  line_ += "page";
  Write();
}

std::int32_t TracePrinter::PageHeight() const {
  return document_.landscape() ? device_.width : device_.height;
}

// The face is ignored because TextWidth gives every face the same pitch; only the points count.
void TracePrinter::SetPointFont(std::string_view /*face*/, int points) {
  font_state_ = FontState::kMeasuring;
  measuring_points_ = points;
}

void TracePrinter::SetFont(const platform::LogFont& font) {
  font_state_ = FontState::kMade;
  font_ = font;
}

int TracePrinter::TextWidth(std::string_view text) const {
  // Fixed pitch: the em of a P-point font is P × dpi / 72 pixels, the advance 1229/2048 em.
  const std::int64_t em = RoundEven(measuring_points_ * double{1.0} * device_.dpi / 72);
  // Rounded before it is multiplied, so a width is a whole number of advances: 12 points at 600
  // dpi give an em of 100 and an advance of 60, hence 600 for ten bytes.
  const std::int64_t advance = RoundEven(static_cast<double>(em) * 1229 / 2048);
  return static_cast<int>(advance * static_cast<std::int64_t>(text.size()));
}

void TracePrinter::TextOut(std::int32_t x, std::int32_t y, std::uint8_t code) {
  document_.RequirePrinting();
  line_ += "text ";
  // The code is widened to a 64-bit integer on the way, so it is written as a number: 65, not "A".
  AppendJoined(line_, ' ', x, y, code);
  line_ += " font=";
  if (font_state_ == FontState::kMade) {
    AppendJoined(line_, ',', font_.lfHeight, font_.lfWidth, font_.lfWeight, font_.lfItalic,
                 font_.lfUnderline);
  } else {
    // Stands both for a font set by SetPointFont and for none at all.
    line_ += "measure";
  }
  Write();
}

// Adds to the line in progress without ending it; the caller still has to call Write.
void TracePrinter::AppendPen() {
  line_ += " pen=";
  line_ += ColourName(state().pen_colour);
  line_ += ',';
  AppendNumber(line_, state().pen_width);
}

void TracePrinter::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  document_.RequirePrinting();
  line_ += "line ";
  AppendJoined(line_, ' ', x1, y1, x2, y2);
  AppendPen();
  Write();
}

void TracePrinter::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  document_.RequirePrinting();
  line_ += "rect ";
  AppendJoined(line_, ' ', x1, y1, x2, y2);
  line_ += " brush=";
  line_ += BrushStyleName(state().brush_style);
  line_ += ',';
  line_ += ColourName(state().brush_colour);
  AppendPen();
  Write();
}

}  // namespace lentar::backends::trace
