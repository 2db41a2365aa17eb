// A printer that draws nothing and writes one text line for every operation that puts
// something on paper or changes the document structure: the reference output of the agent.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/printer.h"

namespace lentar::platform {

struct TraceDevice {
  int dpi = 600;
  std::int32_t width = 4961;   // portrait page width in pixels
  std::int32_t height = 7016;  // portrait page height in pixels
};

class TracePrinter final : public Printer, private Canvas {
 public:
  // Writes to the file at `path`, created or truncated now; "-" writes to standard output.
  // Throws PrinterError when the file cannot be created.
  TracePrinter(const std::string& path, TraceDevice device);
  // Writes to `out`, which stays open and is the caller's.
  TracePrinter(std::FILE* out, TraceDevice device);
  ~TracePrinter() override;
  TracePrinter(const TracePrinter&) = delete;
  TracePrinter& operator=(const TracePrinter&) = delete;

  void BeginDoc() override;
  void EndDoc() override;
  void NewPage() override;
  bool Printing() const override { return printing_; }
  void SetOrientation(Orientation orientation) override;
  Orientation GetOrientation() const override { return orientation_; }
  std::int32_t PageHeight() const override;
  Canvas& GetCanvas() override { return *this; }

 private:
  enum class FontState { kNone, kMeasuring, kMade };

  void SetPointFont(std::string_view face, int points) override;
  void SetFont(const LogFont& font) override;
  void ReleaseFont() override { font_state_ = FontState::kNone; }
  int FontPixelsPerInch() const override { return device_.dpi; }
  int TextWidth(std::string_view text) const override;
  void TextOut(std::int32_t x, std::int32_t y, std::uint8_t code) override;
  void MoveTo(std::int32_t x, std::int32_t y) override;
  void LineTo(std::int32_t x, std::int32_t y) override;
  void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void SetPenColour(Colour colour) override { pen_colour_ = colour; }
  void SetPenWidth(std::int32_t width) override { pen_width_ = width; }
  void SetBrushColour(Colour colour) override { brush_colour_ = colour; }
  void SetBrushStyle(BrushStyle style) override { brush_style_ = style; }

  void RequirePrinting() const;
  void AppendPen();
  void Flush();
  void Write();

  TraceDevice device_;
  std::FILE* out_ = nullptr;
  bool owns_out_ = false;
  std::string path_;
  std::string line_;
  bool printing_ = false;
  Orientation orientation_ = Orientation::kPortrait;
  FontState font_state_ = FontState::kNone;
  LogFont font_;
  int measuring_points_ = 12;
  Colour pen_colour_ = Colour::kBlack;
  std::int32_t pen_width_ = 1;
  Colour brush_colour_ = Colour::kBlack;
  BrushStyle brush_style_ = BrushStyle::kSolid;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
};

}  // namespace lentar::platform
